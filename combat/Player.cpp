#include "combat/Player.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/Engine.h"

engine::Event<> Player::onActivePlayerChanged;
engine::Ref<Player> Player::sActive;
const bool Player::kResetRegistered = engine::Engine::AddProcessReset([] {
  sActive = nullptr;
  onActivePlayerChanged.Clear();
});

Player* Player::active() { return sActive.Get(); }

void Player::SetActive(Player* value) {
  if (sActive.Get() == value) return;
  sActive = value;
  onActivePlayerChanged.Raise();
}

ENGINE_REGISTER_CLASS(Player, Roamer) {}
