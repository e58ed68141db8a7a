#include "level/GameSceneLevelInformation.h"

#include "engine/core/ClassRegistry.h"
#include "level/workflow/Trigger.h"

GameSceneLevelInformation* GameSceneLevelInformation::Create(engine::Transform* parent) {
  engine::GameObject* made = TovUtils::Instantiate("UI/Prefabs/GameSceneLevelInformation", parent);
  if (!made) return nullptr;
  return made->AddComponent<GameSceneLevelInformation>();
}

void GameSceneLevelInformation::Awake() {}
void GameSceneLevelInformation::ShowTrigger(BehaviorWorkflow::Trigger*) {}
void GameSceneLevelInformation::EnterNextTrigger() {}
float GameSceneLevelInformation::levelProgress() const {
  if (mTriggerNodes.empty()) return 0;
  return static_cast<float>(mTriggerIndex) / static_cast<float>(mTriggerNodes.size());
}
void GameSceneLevelInformation::Show() {}
void GameSceneLevelInformation::Hide() {}
void GameSceneLevelInformation::InitLevelInfo() {}
void GameSceneLevelInformation::GenerateTriggerNode() {}
void GameSceneLevelInformation::SetTriggerStateIcon(int, const std::string&) {}

ENGINE_REGISTER_CLASS(GameSceneLevelInformation, engine::Behaviour) {}
