/*
 * Deactivates scene objects by their typed name. Create instantiates the template under the root
 * canvas and adds the component, and Awake binds the hide button. Each tap then walks the roots of
 * the loaded scenes through the two find helpers and switches off the first match. No reference to
 * the hidden object is kept, so nothing here can switch it on again.
 */
#include "panels/CheatingNodeDebugger.h"

#include <string_view>

#include "data/GameManager.h"
#include "data/ScreenLocalizer.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "shell/TovUtils.h"

namespace {

// Pre-order over active objects, as the scene-wide find goes.
engine::GameObject* FindActive(engine::GameObject* object, std::string_view name) {
  // An inactive object ends its whole branch, so an active child below it is not found either.
  // Since hidden objects are passed over, a second tap with the same name goes on to the next
  // active object that bears it.
  if (!object->activeSelf()) return nullptr;
  if (object->name() == name) return object;
  for (engine::Transform* child : object->transform()->children())
    if (engine::GameObject* found = FindActive(child->gameObject(), name)) return found;
  return nullptr;
}

engine::GameObject* FindInLoadedScenes(std::string_view name) {
  for (int i = 0; i < engine::SceneManager::sceneCount(); ++i)
    for (engine::GameObject* root : engine::SceneManager::GetSceneAt(i)->rootObjects())
      if (engine::GameObject* found = FindActive(root, name)) return found;
  return nullptr;
}

}  // namespace

void CheatingNodeDebugger::Create() {
  engine::Canvas* canvas = TovUtils::RootCanvas();
  if (!canvas) {
    engine::Log::Warning("node debugger not shown: the scene has no root canvas");
    return;
  }
  if (engine::GameObject* object = TovUtils::Instantiate("UI/Prefabs/CheatingNodeDebugger", canvas->transform()))
    object->AddComponent<CheatingNodeDebugger>();
}

void CheatingNodeDebugger::Awake() {
  ScreenLocalizer::Localize(gameObject());
  if (!cchide() || !ccInputField() || !cchide_Button() || !ccInputField_InputField()) {
    engine::Log::Error("node debugger '{}' lacks its field or button", name());
    return;
  }
  // The placeholder is optional, unlike the parts checked above: without it the field only lacks
  // its hint.
  if (engine::Text* placeholder = ccPlaceholder() ? ccPlaceholder_Text() : nullptr)
    placeholder->SetText(GameManager::GetText("@21008"));
  cchide_Button()->onClick.Add(this, [this] { OnClickHide(); });
}

void CheatingNodeDebugger::OnClickHide() {
  if (engine::GameObject* found = FindInLoadedScenes(ccInputField_InputField()->text())) found->SetActive(false);
}

ENGINE_REGISTER_CLASS(CheatingNodeDebugger, engine::Behaviour) {}
