/*
 * Builds a message box under the root canvas and fits its scrolled area to the text. Create makes
 * the object from a prefab, adds the component and then fills the body, while Awake ties the
 * confirm button to destroying the object. Create gives null without a canvas or an object, so
 * callers must test the result.
 */
#include "shell/MessageBox.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "shell/ScreenTexts.h"
#include "shell/TovUtils.h"

MessageBox* MessageBox::Create(const std::string& description) {
  engine::Canvas* canvas = TovUtils::RootCanvas();
  if (!canvas) {
    engine::Log::Warning("message box not shown: the scene has no root canvas");
    return nullptr;
  }
  engine::GameObject* object = TovUtils::Instantiate("UI/Prefabs/MessageBox", canvas->transform());
  if (!object) return nullptr;
  auto* box = object->AddComponent<MessageBox>();
  box->SetContent(description);
  return box;
}

void MessageBox::Awake() {
  ScreenTexts::Localize(gameObject());
  CustomButton* confirm = ccconfirm() ? ccconfirm_CustomButton() : nullptr;
  if (!confirm) {
    engine::Log::Warning("message box '{}' has no confirm button; it stays until its scene goes", name());
    return;
  }
  confirm->onClick.Add(this, [this] { engine::Destroy(gameObject()); });
}

void MessageBox::SetContent(const std::string& description) {
  engine::Text* body = ccText() ? ccText_Text() : nullptr;
  if (!body) {
    engine::Log::Warning("message box '{}' has no text to show", name());
    return;
  }
  body->SetText(description);
  engine::RectTransform* content = ccContent() ? ccContent()->rectTransform() : nullptr;
  if (!content) return;
  // Axis 1 is the height. It is measured after SetText because it depends on the new text: a
  // preferred height of 900 gives 1000.
  content->SetSizeWithCurrentAnchors(1, body->preferredHeight() + 100);
}

ENGINE_REGISTER_CLASS(MessageBox, engine::Behaviour) {}
