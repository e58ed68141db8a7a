#pragma once
// A one-line (or multi-line) text entry. Pressing it selects and focuses
// it; while focused it takes the frame's typed text (Input::inputString),
// then Backspace (removes the last character), Return (ends a one-line
// edit) and Escape (ends it with the text from before the edit). Losing the
// selection ends the edit too; each end raises onEndEdit. Characters beyond
// the limit and those the content type refuses are dropped.
#include <string>

#include "engine/core/EnumTable.h"
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {

class InputField : public Selectable, public IUpdateSelectedHandler {
 public:
  enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric };
  enum class LineType { SingleLine, MultiLineNewline };

  Event<const std::string&> onValueChanged;
  Event<const std::string&> onEndEdit;

  const std::string& text() const { return text_; }
  // Trimmed to the limit and filtered by the content type.
  void SetText(std::string text) { Set(std::move(text), true); }
  void SetTextWithoutNotify(std::string text) { Set(std::move(text), false); }
  // In characters; 0 for none.
  int characterLimit() const { return characterLimit_; }
  void SetCharacterLimit(int limit);
  ContentType contentType() const { return contentType_; }
  void SetContentType(ContentType type);
  LineType lineType() const { return lineType_; }
  void SetLineType(LineType type) { lineType_ = type; }
  // The label that shows the text, and the graphic shown while it is empty.
  Text* textComponent() const { return textComponent_.Get(); }
  void SetTextComponent(Ref<Text> text);
  Graphic* placeholder() const { return placeholder_.Get(); }
  void SetPlaceholder(Ref<Graphic> placeholder);

  bool isFocused() const { return focused_; }
  void ActivateInputField();
  void DeactivateInputField();

  // A press focuses it again after an edit ended while it stayed selected.
  void OnPointerDown(PointerEventData& eventData) override;
  void OnSelect(BaseEventData& eventData) override;
  void OnDeselect(BaseEventData& eventData) override;
  void OnUpdateSelected(BaseEventData& eventData) override;

  void OnEnable() override;
  void OnDisable() override;

 private:
  void Set(std::string text, bool sendCallback);
  // The text as the limit and content type allow it.
  std::string Filter(const std::string& text) const;
  void UpdateLabel();

  std::string text_;
  int characterLimit_ = 0;
  ContentType contentType_ = ContentType::Standard;
  LineType lineType_ = LineType::SingleLine;
  Ref<Text> textComponent_;
  Ref<Graphic> placeholder_;
  bool focused_ = false;
  std::string textBeforeEdit_;
};

ENGINE_REGISTER_ENUM(InputField::ContentType, {{"Standard", InputField::ContentType::Standard},
                                               {"IntegerNumber", InputField::ContentType::IntegerNumber},
                                               {"DecimalNumber", InputField::ContentType::DecimalNumber},
                                               {"Alphanumeric", InputField::ContentType::Alphanumeric}})
ENGINE_REGISTER_ENUM(InputField::LineType, {{"SingleLine", InputField::LineType::SingleLine},
                                            {"MultiLineNewline", InputField::LineType::MultiLineNewline}})

}  // namespace engine
