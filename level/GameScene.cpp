#include "level/GameScene.h"

#include "engine/core/ClassRegistry.h"

void GameScene::Update() { SceneBase::Update(); }

ENGINE_REGISTER_CLASS(GameScene, SceneBase) {}
