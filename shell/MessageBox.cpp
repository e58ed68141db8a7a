#include "shell/MessageBox.h"

#include "data/ScreenLocalizer.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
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
  ScreenLocalizer::Localize(gameObject());
  ccconfirm_CustomButton()->onClick.Add(this, [this] { engine::Destroy(gameObject()); });
}

void MessageBox::SetContent(const std::string& description) {
  engine::Text* body = ccText_Text();
  body->SetText(description);
  auto* content = dynamic_cast<engine::RectTransform*>(ccContentTransform());
  if (!content) return;
  content->SetSizeWithCurrentAnchors(1, body->preferredHeight() + 100);
}

ENGINE_REGISTER_CLASS(MessageBox, engine::Behaviour) {}
