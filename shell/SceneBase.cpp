/*
 * Gives the application object the main camera's transform to follow, or null when the scene has
 * no main camera.
 */
#include "shell/SceneBase.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "shell/GameApplication.h"

void SceneBase::Awake() {
  engine::Camera* camera = engine::Camera::main();
  GameApplication::Instance()->followTarget = camera ? camera->transform() : nullptr;
}

ENGINE_REGISTER_CLASS(SceneBase, engine::Behaviour) {}
