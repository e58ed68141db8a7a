/*
 * Turns each shot of the skill into one missile. OnShoot asks the sight frame for targets, picks
 * the next in turn, fills the missile from the template row and the attributes, then chooses start
 * and direction by skill kind before calling Shoot.
 */
#include "combat/UniqueSkillMissile.h"

#include <cmath>
#include <vector>

#include "combat/Entity.h"
#include "combat/Missile.h"
#include "data/GameNumbers.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "combat/GameSceneSkillSightRange.h"

using engine::Vector3;

namespace {

constexpr float kTraceMinAngle = 30;  // degrees, counter-clockwise from the camera's right
constexpr float kTraceMaxAngle = 150;
constexpr float kFallingHeight = 12;
constexpr float kFallingSpread = 3;
constexpr float kOriginSpreadPerUnit = 0.005f;  // of the frame's size in canvas units
constexpr float kStraightAheadReach = 1000;

}  // namespace

void UniqueSkillMissile::OnShoot() {
  GameSceneSkillSightRange* sight = sightRange();
  const engine::Camera* camera = engine::Camera::main();
  const SkillTemplate* row = template_().get();
  if (!sight || !camera || !row) return;
  Vector3 point;
  const std::vector<Entity*> targets = sight->GetTargets(point);
  Entity* target = nullptr;
  if (!targets.empty()) {
    // Wraps instead of overflowing on an endless run.
    mIndex = static_cast<int32_t>(static_cast<uint32_t>(mIndex) + 1u);
    // The index moves before it is used, so three targets are first taken in the order 1, 2, 0.
    // The unsigned cast keeps the remainder in range once mIndex has wrapped below zero.
    target = targets[static_cast<uint32_t>(mIndex) % targets.size()];
  }

  Missile* missile = Missile::Create(row->prefabPath);
  if (!missile) return;
  missile->atk = GameNumbers::TruncateToInt(Attribute(AttributeType::atk));
  missile->damageRange = Attribute(AttributeType::damage_range);
  missile->target = target;
  missile->point = point;
  missile->speed = engine::Random::Range(row->minSpeed, row->maxSpeed);
  missile->angularSpeed = row->angularSpeed;
  missile->color = color();
  missile->trialEffect = row->flyEffect;
  missile->bombEffect = row->bombEffect;
  missile->bombSoundKey = row->soundKey;

  const engine::Transform* eye = camera->transform();
  Vector3 origin;
  Vector3 direction;
  switch (row->type) {
    case SkillType::trace: {
      // 90 degrees puts the start one local unit straight above the camera, 30 and 150 to its
      // upper right and upper left. The direction points from the camera to that start, so the
      // missile sets out sideways and upwards.
      const float a = glm::radians(engine::Random::Range(kTraceMinAngle, kTraceMaxAngle));
      origin = eye->TransformPoint(Vector3(std::cos(a), std::sin(a), 0));
      direction = origin - eye->position();
      break;
    }
    case SkillType::falling: {
      // Without a target the drop is centred on the frame's point instead.
      const Vector3 base = target ? target->center() : point;
      const float x = engine::Random::Range(-kFallingSpread, kFallingSpread);
      const float z = engine::Random::Range(-kFallingSpread, kFallingSpread);
      origin = base + Vector3(x, kFallingHeight, z);
      direction = Vector3(0, -1, 0);
      break;
    }
    default:
      origin = RandomOrigin(eye);
      direction = eye->forward();
      // Measured from this missile's own random start, so its aim lies exactly along its launch
      // direction.
      if (!target) missile->point = origin + direction * kStraightAheadReach;
      break;
  }
  missile->Shoot(origin, direction);
}

Vector3 UniqueSkillMissile::RandomOrigin(const engine::Transform* refTrans) const {
  const SkillTemplate* row = template_().get();
  // A sightWidth of 400 gives 2, so the start lies up to 2 units to either side. Without a row
  // both ranges are 0 and the start is the reference's position.
  const float width = row ? static_cast<float>(row->sightWidth) * kOriginSpreadPerUnit : 0;
  const float height = row ? static_cast<float>(row->sightHeight) * kOriginSpreadPerUnit : 0;
  return refTrans->position() + refTrans->right() * RandomValue(width) + refTrans->up() * RandomValue(height);
}

float UniqueSkillMissile::RandomValue(float range) { return engine::Random::Range(-range, range); }

ENGINE_REGISTER_CLASS(UniqueSkillMissile, UniqueSkill) {}
