#include "home/GameSceneBonusResult.h"

#include "engine/core/ClassRegistry.h"

void GameSceneBonusResult::Create(engine::Transform*, float, int32_t, int32_t, int32_t, std::function<void(PopupPanel*)>) {}

void GameSceneBonusResult::Init(float, int32_t, int32_t, int32_t) {}
void GameSceneBonusResult::GetRewards(int32_t) {}
void GameSceneBonusResult::OnClickGet() {}
void GameSceneBonusResult::OnClickNoThanks() {}
void GameSceneBonusResult::OnEnterNextLevel() {}
void GameSceneBonusResult::Awake() { PopupPanel::Awake(); }
std::vector<engine::Transform*> GameSceneBonusResult::popupTransforms() { return {}; }

ENGINE_REGISTER_CLASS(GameSceneBonusResult, PopupPanel) {}
