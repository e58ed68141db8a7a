#pragma once
// A monster's bar: hidden until the first damaging hit, then a fill with a
// trailing strip that catches up, the hit points left and a damage number
// floating off each hit.
#include <cstdint>

#include "combat/Lifebar.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/ChildAccessors.h"

class MonsterLifebar : public Lifebar {
  CC_ROOT(MonsterLifebar)
  CC_NODE(bottom)
  CC_ENGINE_COMPONENT(bottom, Image)
  CC_NODE(top)
  CC_ENGINE_COMPONENT(top, Image)
  CC_NODE(cover)
  CC_ENGINE_COMPONENT(cover, Image)
  CC_NODE(value)
  CC_ENGINE_COMPONENT(value, Text)
  CC_NODE(deduct)

 public:
  static constexpr const char* kPath = "UI/Prefabs/MonsterLifebar";

  static MonsterLifebar* Create(engine::Transform* target, const engine::Vector3& offset, int32_t maxHP);

  void Init(engine::Transform* target, const engine::Vector3& offset, int32_t maxHP) override;
  void BeAttack(int32_t atk) override;

 private:
  void FloatDamageNumber(int32_t atk);
};
