#include "home/GameSceneResult.h"

#include "engine/core/ClassRegistry.h"

void GameSceneResult::Create(engine::Transform*, float, int32_t, int32_t, int32_t, std::function<void(PopupPanel*)>) {}

void GameSceneResult::Init(float, int32_t, int32_t, int32_t) {}
void GameSceneResult::ResetRecommend() {}
void GameSceneResult::GetRewards(int32_t) {}
void GameSceneResult::OnClickGet() {}
void GameSceneResult::OnClickNoThanks() {}
void GameSceneResult::OnEnterNextLevel() {}
void GameSceneResult::Awake() { PopupPanel::Awake(); }
std::vector<engine::Transform*> GameSceneResult::popupTransforms() { return {}; }

ENGINE_REGISTER_CLASS(GameSceneResult, PopupPanel) {}
