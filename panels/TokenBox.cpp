#include "panels/TokenBox.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "shell/TovUtils.h"

engine::Ref<TokenBox> TokenBox::instance;

const bool TokenBox::kResetRegistered = engine::Engine::AddProcessReset([] { instance = nullptr; });

TokenBox* TokenBox::Create(engine::Transform* parent) {
  if (TokenBox* live = instance.Get()) return live;
  engine::GameObject* object = TovUtils::Instantiate("UI/Prefabs/TokenBox", parent);
  return object ? object->AddComponent<TokenBox>() : nullptr;
}

void TokenBox::Awake() { instance = this; }

void TokenBox::OnDestroy() {
  if (instance.Get() == this) instance = nullptr;
}

ENGINE_REGISTER_CLASS(TokenBox, engine::Behaviour) {}
