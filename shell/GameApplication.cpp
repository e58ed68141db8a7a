#include "shell/GameApplication.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

engine::Ref<GameApplication> GameApplication::_instance;
const bool GameApplication::kResetRegistered = engine::Engine::AddProcessReset([] { _instance = nullptr; });

GameApplication* GameApplication::Instance() {
  if (GameApplication* current = _instance.Get()) return current;
  return engine::GameObject::Create("GameApplication")->AddComponent<GameApplication>();
}

void GameApplication::Awake() {
  _instance = this;
  mSelfTrans = transform();
  engine::DontDestroyOnLoad(gameObject());
}

void GameApplication::Update() {
  engine::Transform* target = followTarget.Get();
  if (!target) return;
  transform()->SetPosition(target->position());
  transform()->SetRotation(target->rotation());
}

void GameApplication::OnDestroy() {
  if (_instance.Get() == this) _instance = nullptr;
}

ENGINE_REGISTER_CLASS(GameApplication, engine::Behaviour) {}
