#pragma once
// The base of the hero on foot and of the mecha; exactly one of them is the
// current hero, which monsters attack and the camera follows.
#include "combat/Roamer.h"
#include "engine/core/Event.h"

class Player : public Roamer {
 public:
  // None while no hero lives.
  static Player* active();
  // Raises onActivePlayerChanged when the hero is a different one.
  static void SetActive(Player* value);
  static engine::Event<> onActivePlayerChanged;

  Type type() const override { return Type::player; }

 protected:
  Player() = default;

 private:
  static engine::Ref<Player> sActive;
  static const bool kResetRegistered;
};
