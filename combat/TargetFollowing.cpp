#include "combat/TargetFollowing.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"

using engine::Quaternion;
using engine::Vector3;

namespace {

// From angle a towards angle b (degrees) by the share t, the shorter way round.
float LerpAngle(float a, float b, float t) {
  float delta = std::fmod(b - a, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  if (delta < -180.0f) delta += 360.0f;
  return a + delta * t;
}

}  // namespace

void TargetFollowing::Awake() {
  mTransform = transform();
  mLastPosition = transform()->position();
  mLastRotation = transform()->rotation();
  const Vector3 euler = engine::QuaternionToEuler(mLastRotation);
  mLastLook = {euler.x, euler.y};
}

void TargetFollowing::LateUpdate() { UpdateImmediate(true); }

void TargetFollowing::UpdateImmediate() { UpdateImmediate(false); }

void TargetFollowing::UpdateImmediate(bool needSmoothness) {
  const engine::Transform* t = target.Get();
  engine::Transform* own = mTransform.Get();
  if (!t || !own) return;
  const bool local = coordinate == Coordinate::local;
  const Vector3 targetPosition = t->position();
  const Vector3 p = targetPosition + (local ? t->forward() : engine::kForward) * following.z +
                    (local ? t->up() : engine::kUp) * following.y + (local ? t->right() : engine::kRight) * following.x;

  yawX = std::clamp(yawX, minYawX, maxYawX);
  yawY = std::clamp(yawY, minYawY, maxYawY);

  const bool snap = smoothness > 30 || !needSmoothness;
  const float factor = snap ? 1.0f : std::clamp(engine::Time::deltaTime() * smoothness, 0.0f, 1.0f);
  mLastPosition = snap ? p : glm::mix(mLastPosition, p, factor);
  if (orientation != Orientation::None) {
    const Vector3 forward = t->forward();
    const Vector3 look = orientation == Orientation::Target ? targetPosition - p : Vector3(forward.x, 0, forward.z);
    // A follower sitting on its target (or a target looking straight down)
    // has no direction to look along; it keeps its last one.
    if (glm::dot(look, look) > 1e-12f) {
      const Vector3 euler = engine::QuaternionToEuler(engine::LookRotation(look));
      mLastLook = {LerpAngle(mLastLook.x, euler.x, factor), LerpAngle(mLastLook.y, euler.y, factor)};
    }
    // The offsets ease straight, never round: the view stays within the
    // limits of the direction followed.
    mLastOffset = glm::mix(mLastOffset, engine::Vector2(-yawX - baseYawX, yawY + baseYawY), factor);
    mLastRotation = engine::EulerToQuaternion(
        Vector3(mLastLook.x + mLastOffset.x, mLastLook.y + mLastOffset.y, 0));
  }

  own->SetPosition(mLastPosition);
  if (orientation == Orientation::None)
    mLastRotation = own->rotation();
  else
    own->SetRotation(mLastRotation);
}

engine::TweenId TargetFollowing::SmoothnessTweenId() const {
  const engine::Handle h = handle();
  return engine::TweenId(static_cast<long long>((static_cast<uint64_t>(h.generation) << 32) | h.index));
}

void TargetFollowing::TweenSmoothness(float to, float duration) {
  const engine::Ref<TargetFollowing> self = this;
  engine::Tweens::To<float>([self] { return self->smoothness; }, [self](const float& v) { self->smoothness = v; }, to,
                            duration)
      ->SetId(SmoothnessTweenId())
      ->SetTarget(this);
}

void TargetFollowing::SetSmoothness(float value) {
  smoothness = 0;
  engine::Tweens::Kill(SmoothnessTweenId(), false);
  TweenSmoothness(value, 2);
}

void TargetFollowing::ResetSmoothness(float duration) {
  engine::Tweens::Kill(SmoothnessTweenId(), true);
  const float remembered = smoothness;
  smoothness = 0;
  TweenSmoothness(remembered, duration);
}

ENGINE_REGISTER_CLASS(TargetFollowing, engine::Behaviour) {
  c.Field("target", &TargetFollowing::target);
  c.Field("coordinate", &TargetFollowing::coordinate);
  c.Field("following", &TargetFollowing::following);
  c.Field("orientation", &TargetFollowing::orientation);
  c.Field("baseYawX", &TargetFollowing::baseYawX);
  c.Field("baseYawY", &TargetFollowing::baseYawY);
  c.Field("smoothness", &TargetFollowing::smoothness);
  c.Field("yawX", &TargetFollowing::yawX);
  c.Field("minYawX", &TargetFollowing::minYawX);
  c.Field("maxYawX", &TargetFollowing::maxYawX);
  c.Field("yawY", &TargetFollowing::yawY);
  c.Field("minYawY", &TargetFollowing::minYawY);
  c.Field("maxYawY", &TargetFollowing::maxYawY);
}
