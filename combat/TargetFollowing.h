#pragma once
// Keeps its object at an offset from a target and, optionally, turned
// toward it, with exponential smoothing, after all updates of a frame: the
// camera rig of a level, and how the gun companion and the secondary weapon
// float beside the hero.
#include "engine/core/Behaviour.h"
#include "engine/core/EnumTable.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenId.h"

namespace engine {
class Camera;
}

class TargetFollowing final : public engine::Behaviour {
 public:
  // Target: look at the target. Forward: look along the target's forward
  // flattened to the horizontal. None: leave the rotation to others.
  enum class Orientation { Target = 0, Forward = 1, None = 2 };
  // local: the offset runs along the target's own axes; world: the world's.
  enum class Coordinate { local = 0, world = 1 };

  engine::Ref<engine::Transform> target;  // nothing moves while it is none
  Coordinate coordinate = Coordinate::local;
  engine::Vector3 following{0, 0, 0};  // x right, y up, z forward
  Orientation orientation = Orientation::Target;
  float baseYawX = 0;  // degrees taken off the pitch
  float baseYawY = 0;  // degrees added to the heading
  float smoothness = 32;  // follow rate; above 30 the object snaps
  // Degrees off the pitch and onto the heading, within their limits (in
  // either order).
  float yawX = 0;
  float minYawX = -90;
  float maxYawX = 90;
  float yawY = 0;
  float minYawY = -360;
  float maxYawY = 360;
  // Kept in view: with a camera this object carries and a transform to keep,
  // the turn is bounded so that `keptPoint` (in the kept transform's own
  // space) stays inside the camera's view, at least `viewMargin` of the
  // viewport from each edge, whatever the yaws ask: the yaws stop where the
  // point reaches that edge, and a pose that lags behind its target (or a
  // kept transform that walks away from the target) is turned back to it.
  engine::Ref<engine::Camera> viewCamera;
  engine::Ref<engine::Transform> kept;
  engine::Vector3 keptPoint{0, 0, 0};
  float viewMargin = 0.02f;

  engine::Vector3 mLastPosition{0, 0, 0};
  engine::Quaternion mLastRotation = engine::IdentityRotation();
  // The smoothed pose is kept as the direction followed (pitch, heading) and
  // the offsets from it (pitch, heading offset), each eased on its own: eased
  // as one rotation, a swing of the offsets from one limit to the other
  // would take the shorter way round, through the back, and face away from
  // the target.
  engine::Vector2 mLastLook{0, 0};
  engine::Vector2 mLastOffset{0, 0};
  engine::Ref<engine::Transform> mTransform;

  // Snaps to the follow pose now (after set-up and retuning).
  void UpdateImmediate();
  void UpdateImmediate(bool needSmoothness);
  // Smoothness starts again from 0 and rises to value over 2 s.
  void SetSmoothness(float value);
  // Smoothness drops to 0 and rises back to where it was (or where a running
  // smoothness tween was heading) over `duration` seconds.
  void ResetSmoothness(float duration);

  void Awake() override;
  void LateUpdate() override;

 private:
  // The id of this component's smoothness tween: one at a time.
  engine::TweenId SmoothnessTweenId() const;
  void TweenSmoothness(float to, float duration);
};

ENGINE_REGISTER_ENUM(TargetFollowing::Orientation, {{"Target", TargetFollowing::Orientation::Target},
                                                    {"Forward", TargetFollowing::Orientation::Forward},
                                                    {"None", TargetFollowing::Orientation::None}})
ENGINE_REGISTER_ENUM(TargetFollowing::Coordinate,
                     {{"local", TargetFollowing::Coordinate::local}, {"world", TargetFollowing::Coordinate::world}})
