#pragma once
// A monster behind an umbrella that sprays three splats ahead when it strikes.
#include "combat/Monster.h"

class MonsterUmbrella : public Monster {
 public:
  void OnFireEvents(const std::string& sss) override;

 protected:
  void OnAttackEnter() override;
};
