#include "combat/TargetFollowing.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

namespace {

// The turn from angle a to angle b (degrees), the shorter way round.
float DeltaAngle(float a, float b) {
  float delta = std::fmod(b - a, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  if (delta < -180.0f) delta += 360.0f;
  return delta;
}

// From angle a towards angle b by the share t, the shorter way round.
float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * t; }

Vector2 LerpAngles(const Vector2& a, const Vector2& b, float t) {
  return {LerpAngle(a.x, b.x, t), LerpAngle(a.y, b.y, t)};
}

// Halvings of the way when a turn is bounded: a share of 2^-16 of it.
constexpr int kBisections = 16;

// What the camera a rig carries would show of a point, for any pose of the
// rig: the camera keeps its pose relative to the rig as it is now.
class KeptView {
 public:
  KeptView(const engine::Camera& camera, const engine::Transform& rig, const Vector3& point, float margin)
      : camera_(camera), point_(point), margin_(margin) {
    const Quaternion inverse = glm::inverse(rig.rotation());
    localPosition_ = inverse * (camera.transform()->position() - rig.position());
    localRotation_ = inverse * camera.transform()->rotation();
  }

  // The rig at `position`, turned to the angles (pitch, heading), shows the
  // point in front of the camera and inside the margin.
  bool Shows(const Vector3& position, const Vector2& angles) const {
    const Quaternion rig = engine::EulerToQuaternion(Vector3(angles, 0));
    const Vector3 v = camera_.WorldToViewportPoint(point_, position + rig * localPosition_, rig * localRotation_);
    return v.z > camera_.nearClipPlane && v.x >= margin_ && v.x <= 1 - margin_ && v.y >= margin_ &&
           v.y <= 1 - margin_;
  }

  // The angles that put the point in the middle of the view, starting from
  // `angles`: the camera's place moves with the turn, so twice.
  Vector2 Centred(const Vector3& position, Vector2 angles) const {
    for (int pass = 0; pass < 2; ++pass) {
      const Quaternion rig = engine::EulerToQuaternion(Vector3(angles, 0));
      const Vector3 toPoint = point_ - (position + rig * localPosition_);
      if (glm::dot(toPoint, toPoint) < 1e-12f) break;
      const Vector3 euler = engine::QuaternionToEuler(engine::LookRotation(toPoint) * glm::inverse(localRotation_));
      angles = {euler.x, euler.y};
    }
    return angles;
  }

  // The farthest share of the turn from `from` towards `to` that still shows
  // the point; 0 when `from` does not.
  float Reach(const Vector3& position, const Vector2& from, const Vector2& to) const {
    if (Shows(position, to)) return 1;
    if (!Shows(position, from)) return 0;
    float shown = 0, hidden = 1;
    for (int i = 0; i < kBisections; ++i) {
      const float middle = (shown + hidden) / 2;
      (Shows(position, LerpAngles(from, to, middle)) ? shown : hidden) = middle;
    }
    return shown;
  }

 private:
  const engine::Camera& camera_;
  Vector3 point_;
  float margin_;
  Vector3 localPosition_;
  Quaternion localRotation_;
};

// The yaws stop where the point would reach the margin, seen from the pose
// (position, look) the rig heads for: the pitch first, then the heading at
// that pitch. A pose that hides the point without any yaw leaves them be.
void BoundYaws(TargetFollowing& rig, const KeptView& view, const Vector3& position, const Vector2& look) {
  const auto angles = [&](float x, float y) { return look + Vector2(-x - rig.baseYawX, y + rig.baseYawY); };
  if (view.Shows(position, angles(rig.yawX, rig.yawY)) || !view.Shows(position, angles(0, 0))) return;
  rig.yawX *= view.Reach(position, angles(0, 0), angles(rig.yawX, 0));
  rig.yawY *= view.Reach(position, angles(rig.yawX, 0), angles(rig.yawX, rig.yawY));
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

  yawX = std::clamp(yawX, std::min(minYawX, maxYawX), std::max(minYawX, maxYawX));
  yawY = std::clamp(yawY, std::min(minYawY, maxYawY), std::max(minYawY, maxYawY));

  const bool snap = smoothness > 30 || !needSmoothness;
  const float factor = snap ? 1.0f : std::clamp(engine::Time::deltaTime() * smoothness, 0.0f, 1.0f);
  mLastPosition = snap ? p : glm::mix(mLastPosition, p, factor);
  if (orientation != Orientation::None) {
    const Vector3 forward = t->forward();
    const Vector3 look = orientation == Orientation::Target ? targetPosition - p : Vector3(forward.x, 0, forward.z);
    // A follower sitting on its target (or a target looking straight down)
    // has no direction to look along; it keeps its last one.
    Vector2 wantedLook = mLastLook;
    if (glm::dot(look, look) > 1e-12f) {
      const Vector3 euler = engine::QuaternionToEuler(engine::LookRotation(look));
      wantedLook = {euler.x, euler.y};
      mLastLook = LerpAngles(mLastLook, wantedLook, factor);
    }
    const engine::Camera* camera = viewCamera.Get();
    const engine::Transform* keptTransform = kept.Get();
    std::optional<KeptView> view;
    if (camera && keptTransform)
      view.emplace(*camera, *own, keptTransform->TransformPoint(keptPoint), viewMargin);
    if (view) BoundYaws(*this, *view, p, wantedLook);
    // The offsets ease straight, never round: the view stays within the
    // limits of the direction followed.
    mLastOffset = glm::mix(mLastOffset, Vector2(-yawX - baseYawX, yawY + baseYawY), factor);
    Vector2 angles = mLastLook + mLastOffset;
    if (view) {
      // Still easing towards its pose, or following a target the kept
      // transform has left: turned back as far as keeps the point in view.
      const Vector2 centred = view->Centred(mLastPosition, angles);
      const float reach = view->Reach(mLastPosition, centred, angles);
      if (reach < 1) {
        angles = LerpAngles(centred, angles, reach);
        mLastOffset = {DeltaAngle(mLastLook.x, angles.x), DeltaAngle(mLastLook.y, angles.y)};
      }
    }
    mLastRotation = engine::EulerToQuaternion(Vector3(angles, 0));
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
  // The pitch turns a quarter at most either way, the heading a whole turn.
  c.Field("baseYawX", &TargetFollowing::baseYawX, {-90, 90});
  c.Field("baseYawY", &TargetFollowing::baseYawY, {-360, 360});
  // A rig that never moved would leave the hero behind.
  c.Field("smoothness", &TargetFollowing::smoothness, {0.5f, 1000, 32});
  c.Field("yawX", &TargetFollowing::yawX, {-90, 90});
  c.Field("minYawX", &TargetFollowing::minYawX, {-90, 90, -90});
  c.Field("maxYawX", &TargetFollowing::maxYawX, {-90, 90, 90});
  c.Field("yawY", &TargetFollowing::yawY, {-360, 360});
  c.Field("minYawY", &TargetFollowing::minYawY, {-360, 360, -360});
  c.Field("maxYawY", &TargetFollowing::maxYawY, {-360, 360, 360});
}
