#pragma once
// Plain kinds of the abstract entity bases, for tests of what the bases do.
#include <string>

#include "combat/Entity.h"
#include "combat/Monster.h"
#include "combat/Player.h"
#include "combat/Roamer.h"

namespace testsupport {

class PlainEntity final : public Entity {
 public:
  Type type() const override { return Type::interactive; }
};

class PlainMonster final : public Monster {};

class PlainPlayer final : public Player {
 public:
  bool isMecha() const override { return false; }
  float attackRange() const override { return 1; }
  void OnFireEvents(const std::string&) override {}
};

class PlainRoamer final : public Roamer {
 public:
  Type type() const override { return Type::monster; }
};

}  // namespace testsupport
