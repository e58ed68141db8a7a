/*
 * Turns the frame's typed text and key presses into edits of one filtered string, and keeps a
 * label and a placeholder in step with it. A change of the text goes through Set, which filters
 * first and then updates the label and raises onValueChanged only if the result differs. A left
 * press or a selection starts an edit and stores the text Escape goes back to. A submit, Escape,
 * deselection or disabling ends it through DeactivateInputField.
 */
#include "engine/ui/InputField.h"

#include <algorithm>
#include <cctype>

#include "engine/core/ClassRegistry.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Input.h"

namespace engine {

ENGINE_REGISTER_CLASS(InputField, Selectable) {
  // Set without notify, so applying this property raises no onValueChanged.
  c.Property("text", &InputField::text, &InputField::SetTextWithoutNotify);
  // 0 is no limit.
  c.Property("characterLimit", &InputField::characterLimit, &InputField::SetCharacterLimit, {0, 10000, 0});
  c.Property("contentType", &InputField::contentType, &InputField::SetContentType);
  c.Property("lineType", &InputField::lineType, &InputField::SetLineType);
  c.Property("textComponent", [](const InputField* f) { return Ref<Text>(f->textComponent()); },
             &InputField::SetTextComponent);
  c.Property("placeholder", [](const InputField* f) { return Ref<Graphic>(f->placeholder()); },
             &InputField::SetPlaceholder);
}

namespace {

// The UTF-8 characters of a text, each as its bytes.
std::vector<std::string> Characters(const std::string& text) {
  // A character is one byte plus the continuation bytes (10xxxxxx) after it, so C3 A9 is one
  // entry. Each step takes at least one byte, so malformed text still ends the loop.
  std::vector<std::string> out;
  for (size_t i = 0; i < text.size();) {
    size_t n = 1;
    while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) ++n;
    out.push_back(text.substr(i, n));
    i += n;
  }
  return out;
}

bool IsDigit(const std::string& c) { return c.size() == 1 && c[0] >= '0' && c[0] <= '9'; }

}  // namespace

std::string InputField::Filter(const std::string& text) const {
  std::string out;
  int count = 0;
  bool point = false;
  for (const std::string& c : Characters(text)) {
    // Counts kept characters, not bytes, and refused ones use up nothing: with limit 3 and
    // IntegerNumber, "1a234" gives "123".
    if (characterLimit_ > 0 && count >= characterLimit_) break;
    const bool control = c.size() == 1 && static_cast<unsigned char>(c[0]) < 0x20;
    bool ok = !control || (c == "\n" && lineType_ == LineType::MultiLineNewline);
    switch (contentType_) {
      case ContentType::Standard:
        break;
      case ContentType::IntegerNumber:
        // Count is still 0 until something is kept, so "a-5" gives "-5" but "5-5" gives "55".
        ok = ok && (IsDigit(c) || (c == "-" && count == 0));
        break;
      case ContentType::DecimalNumber:
        ok = ok && (IsDigit(c) || (c == "-" && count == 0) || (c == "." && !point));
        // Later points are refused: "1.2.3" becomes "1.23".
        if (c == ".") point = true;
        break;
      case ContentType::Alphanumeric:
        // The cast matters because isalnum is undefined for negative char values.
        ok = ok && c.size() == 1 && std::isalnum(static_cast<unsigned char>(c[0]));
        break;
    }
    if (!ok) continue;
    out += c;
    ++count;
  }
  return out;
}

void InputField::Set(std::string text, bool sendCallback) {
  std::string filtered = Filter(text);
  // Compared after filtering, so a refused character raises nothing, and a listener that sets the
  // same text again does not loop.
  if (filtered == text_) return;
  text_ = std::move(filtered);
  UpdateLabel();
  if (sendCallback) onValueChanged.Raise(text_);
}

void InputField::SetCharacterLimit(int limit) {
  characterLimit_ = std::max(limit, 0);
  // Filters the present text again: going from no limit to 3 cuts "abcdef" to "abc" and raises
  // onValueChanged.
  Set(text_, true);
}

void InputField::SetContentType(ContentType type) {
  contentType_ = type;
  Set(text_, true);
}

void InputField::SetTextComponent(Ref<Text> text) {
  textComponent_ = text;
  UpdateLabel();
}

void InputField::SetPlaceholder(Ref<Graphic> placeholder) {
  placeholder_ = placeholder;
  UpdateLabel();
}

void InputField::UpdateLabel() {
  if (Text* label = textComponent_.Get()) label->SetText(text_);
  if (Graphic* p = placeholder_.Get()) p->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
  // A press or selection during an edit stops here, so it cannot replace the text Escape restores.
  if (focused_ || !isActiveAndEnabled() || !IsInteractable()) return;
  focused_ = true;
  textBeforeEdit_ = text_;
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before the event, so a listener that ends the edit again does not raise onEndEdit
  // twice.
  focused_ = false;
  onEndEdit.Raise(text_);
}

void InputField::OnPointerDown(PointerEventData& eventData) {
  Selectable::OnPointerDown(eventData);
  if (eventData.button == InputButton::Left) ActivateInputField();
}

void InputField::OnSelect(BaseEventData& eventData) {
  Selectable::OnSelect(eventData);
  ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& eventData) {
  DeactivateInputField();
  Selectable::OnDeselect(eventData);
}

void InputField::OnUpdateSelected(BaseEventData&) {
  if (!focused_) return;
  std::string typed;
  bool submit = false;
  for (char c : Input::inputString()) {
    // A line break ends a one-line edit and drops what follows: "ab\ncd" adds only "ab".
    if ((c == '\n' || c == '\r') && lineType_ == LineType::SingleLine) {
      submit = true;
      break;
    }
    if (c != '\b') typed += c == '\r' ? '\n' : c;
  }
  if (!typed.empty()) SetText(text_ + typed);
  // Runs after the typed text is added, so it can remove a character typed this frame, whole even
  // if it has several bytes.
  if (Input::GetKeyDown(KeyCode::Backspace) && !text_.empty()) {
    std::vector<std::string> chars = Characters(text_);
    chars.pop_back();
    std::string shorter;
    for (const std::string& c : chars) shorter += c;
    SetText(shorter);
  }
  if (Input::GetKeyDown(KeyCode::Escape)) {
    // Restored before the edit ends, so onEndEdit gets the old text. Returning here lets Escape
    // win over a submit in the same frame.
    SetText(textBeforeEdit_);
    DeactivateInputField();
    return;
  }
  if (Input::GetKeyDown(KeyCode::Return)) {
    if (lineType_ == LineType::SingleLine)
      submit = true;
    else
      SetText(text_ + "\n");
  }
  // Left until last so onEndEdit sees this frame's typing and Backspace.
  if (submit) DeactivateInputField();
}

void InputField::OnEnable() {
  Selectable::OnEnable();
  UpdateLabel();
}

void InputField::OnDisable() {
  DeactivateInputField();
  Selectable::OnDisable();
}

}  // namespace engine
