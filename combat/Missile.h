#pragma once
// The homing projectile of the special skills: it steers toward a target
// entity (or a point) at a limited turn rate, and blows up on the first
// surface its flight ray meets, painting a splat and damaging everything
// within its range. It ends without a blast after 100 units.
#include <cstdint>
#include <string>

#include "combat/Entity.h"
#include "engine/core/Behaviour.h"
#include "engine/core/LiveBound.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class Missile : public engine::Behaviour {
 public:
  // The most missiles alive at once over the whole level.
  static constexpr size_t kMostAlive = 100;

  // A copy of the template at resPath with a new missile on it; none when
  // the template is missing, and none (warned of once) while kMostAlive live.
  static Missile* Create(const std::string& resPath);

  int32_t atk = 0;         // dealt to each collider's entity in the blast
  float damageRange = 0;   // blast radius; also sets the splat size
  engine::Ref<Entity> target;
  engine::Vector3 point{0, 0, 0};  // homed on while there is no live target
  float speed = 16;                // units per second
  float angularSpeed = 300;        // degrees per second
  engine::Color color{0, 0, 0, 0};
  std::string trialEffect;
  std::string bombEffect;
  std::string bombSoundKey;

  int32_t mLayerMask = -1;
  engine::Ref<engine::Transform> mTrialEffect;
  engine::Ref<engine::Transform> mSelfTrans;
  float mTotalMoveDistance = 0;

  // The live target's aim point, else point.
  engine::Vector3 targetPosition() const;

  void Shoot(const engine::Vector3& origin, const engine::Vector3& forward);
  void Bomb(const engine::Vector3& point, const engine::Vector3& normal);

  void Awake() override;
  void Update() override;

 private:
  void Steer(engine::Transform* t, float dt);

  engine::LiveBound::Slot mAlive;
};
