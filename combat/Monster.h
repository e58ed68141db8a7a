#pragma once
// The base of the level's enemies.
#include "combat/Roamer.h"

class Monster : public Roamer {
 public:
  Type type() const override { return Type::monster; }

 protected:
  Monster() = default;
};
