#pragma once
// Tweens of a transform's position, rotation and scale, with the transform
// as their target. X, Y and Z variants move one axis and leave the others
// free for other tweens. Punches and shakes work on the local values and
// end where they started.
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

namespace engine {

// Fast takes the shortest arc to the end rotation; FastBeyond360 runs the
// Euler angles from the start's to the end's, so (0, 0, 720) turns twice.
enum class RotateMode { Fast, FastBeyond360 };

class TransformTweens {
 public:
  static TweenPtr Move(Transform* t, const Vector3& to, float duration);
  static TweenPtr MoveX(Transform* t, float to, float duration);
  static TweenPtr MoveY(Transform* t, float to, float duration);
  static TweenPtr MoveZ(Transform* t, float to, float duration);
  static TweenPtr LocalMove(Transform* t, const Vector3& to, float duration);
  static TweenPtr LocalMoveX(Transform* t, float to, float duration);
  static TweenPtr LocalMoveY(Transform* t, float to, float duration);
  static TweenPtr LocalMoveZ(Transform* t, float to, float duration);
  // Euler angles in degrees.
  static TweenPtr Rotate(Transform* t, const Vector3& to, float duration, RotateMode mode = RotateMode::Fast);
  static TweenPtr LocalRotate(Transform* t, const Vector3& to, float duration, RotateMode mode = RotateMode::Fast);
  static TweenPtr Scale(Transform* t, const Vector3& to, float duration);
  static TweenPtr Scale(Transform* t, float to, float duration);
  static TweenPtr ScaleX(Transform* t, float to, float duration);
  static TweenPtr ScaleY(Transform* t, float to, float duration);
  static TweenPtr ScaleZ(Transform* t, float to, float duration);

  static TweenPtr PunchPosition(Transform* t, const Vector3& punch, float duration, int vibrato = 10,
                                float elasticity = 1);
  static TweenPtr PunchScale(Transform* t, const Vector3& punch, float duration, int vibrato = 10,
                             float elasticity = 1);
  // Degrees about each axis.
  static TweenPtr PunchRotation(Transform* t, const Vector3& punch, float duration, int vibrato = 10,
                                float elasticity = 1);
  static TweenPtr ShakePosition(Transform* t, const Vector3& strength, float duration, int vibrato = 10,
                                bool fadeOut = true);
  static TweenPtr ShakeScale(Transform* t, const Vector3& strength, float duration, int vibrato = 10,
                             bool fadeOut = true);
  static TweenPtr ShakeRotation(Transform* t, const Vector3& strength, float duration, int vibrato = 10,
                                bool fadeOut = true);
};

}  // namespace engine
