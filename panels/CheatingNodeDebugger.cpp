#include "panels/CheatingNodeDebugger.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "shell/TovUtils.h"

void CheatingNodeDebugger::Create() {
  engine::Canvas* canvas = TovUtils::RootCanvas();
  if (!canvas) {
    engine::Log::Warning("node debugger not shown: the scene has no root canvas");
    return;
  }
  if (engine::GameObject* object = TovUtils::Instantiate("UI/Prefabs/CheatingNodeDebugger", canvas->transform()))
    object->AddComponent<CheatingNodeDebugger>();
}

ENGINE_REGISTER_CLASS(CheatingNodeDebugger, engine::Behaviour) {}
