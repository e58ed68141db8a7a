#include "level/PlayerLocation.h"

#include "engine/core/ClassRegistry.h"

void PlayerLocation::Create(engine::Transform* parent) {
  engine::GameObject* made = TovUtils::Instantiate("UI/Prefabs/PlayerLocation", parent);
  if (made) made->AddComponent<PlayerLocation>();
}

void PlayerLocation::Awake() {}
void PlayerLocation::LateUpdate() {}

ENGINE_REGISTER_CLASS(PlayerLocation, engine::Behaviour) {}
