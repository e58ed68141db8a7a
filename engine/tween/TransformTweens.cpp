/*
 * Builds transform tweens along two routes. Moves, scales and rotations go through TargetTween
 * with a pair of accessors; punches and shakes give Tweens a function that captures the start and
 * writes start plus offset, with Targeted doing the null check and setting the target. Position,
 * local position and scale share the same builders, which take their accessors as function
 * pointers, while rotation has its own because it works on Euler angles or quaternions.
 */
#include "engine/tween/TransformTweens.h"

#include "engine/tween/TargetTween.h"

namespace engine {
namespace {

// Free functions give the accessors one common signature, so AxisTween and AddedTo can take any
// pair of them.
Vector3 Position(const Transform& t) { return t.position(); }
void SetPosition(Transform& t, const Vector3& v) { t.SetPosition(v); }
Vector3 LocalPosition(const Transform& t) { return t.localPosition(); }
void SetLocalPosition(Transform& t, const Vector3& v) { t.SetLocalPosition(v); }
Vector3 LocalScale(const Transform& t) { return t.localScale(); }
void SetLocalScale(Transform& t, const Vector3& v) { t.SetLocalScale(v); }

using Read = Vector3 (*)(const Transform&);
using Write = void (*)(Transform&, const Vector3&);

// Tweens one component as a float while the transform is still written as a whole vector. With
// axis 1 and v = 5, a value of (1, 2, 3) becomes (1, 5, 3).
TweenPtr AxisTween(Transform* t, const char* what, int axis, Read read, Write write, float to, float duration) {
  return TargetTween<float>(
      t, what, [read, axis](const Transform& x) { return read(x)[axis]; },
      [read, write, axis](Transform& x, const float& v) {
        // Read afresh at each write. A vector kept from the start would undo what tweens of the
        // other axes have written since.
        Vector3 value = read(x);
        value[axis] = v;
        write(x, value);
      },
      to, duration);
}

// The mode decides which type is interpolated, and local decides which pair of transform accessors
// both branches use.
TweenPtr RotateTween(Transform* t, const char* what, bool local, const Vector3& to, float duration, RotateMode mode) {
  // Euler angles are interpolated as plain numbers, so whole turns survive: halfway from 0 to 720
  // is 360.
  if (mode == RotateMode::FastBeyond360)
    return TargetTween<Vector3>(
        t, what, [local](const Transform& x) { return local ? x.localEulerAngles() : x.eulerAngles(); },
        [local](Transform& x, const Vector3& v) {
          if (local)
            x.SetLocalEulerAngles(v);
          else
            x.SetEulerAngles(v);
        },
        to, duration);
  // As a quaternion, 720 degrees is the same rotation as 0, so extra turns in the target are lost
  // on this route.
  return TargetTween<Quaternion>(
      t, what, [local](const Transform& x) { return local ? x.localRotation() : x.rotation(); },
      [local](Transform& x, const Quaternion& q) {
        if (local)
          x.SetLocalRotation(q);
        else
          x.SetRotation(q);
      },
      EulerToQuaternion(to), duration);
}

// Offsets of a local value (position or scale) added to its start.
OffsetTweener::Begin AddedTo(Transform* t, Read read, Write write) {
  const Ref<Transform> ref(t);
  // The start is read when this function is called, which OffsetTweener does at startup, so
  // changes made to the transform during a delay are taken in.
  return [ref, read, write] {
    const Vector3 start = read(*ref);
    // Each write is the captured start plus the current offset, so offsets do not pile up. A start
    // of (1, 0, 0) with offset (0, 0.5, 0) writes (1, 0.5, 0), and a zero offset restores the
    // start.
    return OffsetTweener::Apply([ref, write, start](const Vector3& o) { write(*ref, start + o); });
  };
}

// Euler offsets applied after the start rotation, so the end is the start exactly.
OffsetTweener::Begin TurnedFrom(Transform* t) {
  const Ref<Transform> ref(t);
  return [ref] {
    const Quaternion start = ref->localRotation();
    // Built from the saved rotation rather than the current one, so rounding errors do not
    // accumulate over the swing.
    return OffsetTweener::Apply([ref, start](const Vector3& o) { ref->SetLocalRotation(start * EulerToQuaternion(o)); });
  };
}

// Takes a function instead of a finished tween so that nothing is built when t is null; the caller
// then gets an ended tween, as from TargetTween.
TweenPtr Targeted(Transform* t, const char* what, const std::function<TweenPtr()>& make) {
  if (!t) {
    Log::Error("{}: no object to tween", what);
    return Tweens::Ended();
  }
  TweenPtr tween = make();
  tween->SetTarget(t);
  return tween;
}

}  // namespace

TweenPtr TransformTweens::Move(Transform* t, const Vector3& to, float duration) {
  return TargetTween<Vector3>(t, "Move", Position, SetPosition, to, duration);
}
TweenPtr TransformTweens::MoveX(Transform* t, float to, float duration) {
  // The axis number is the component's index in the vector: 0 for x, 1 for y, 2 for z.
  return AxisTween(t, "MoveX", 0, Position, SetPosition, to, duration);
}
TweenPtr TransformTweens::MoveY(Transform* t, float to, float duration) {
  return AxisTween(t, "MoveY", 1, Position, SetPosition, to, duration);
}
TweenPtr TransformTweens::MoveZ(Transform* t, float to, float duration) {
  return AxisTween(t, "MoveZ", 2, Position, SetPosition, to, duration);
}
TweenPtr TransformTweens::LocalMove(Transform* t, const Vector3& to, float duration) {
  return TargetTween<Vector3>(t, "LocalMove", LocalPosition, SetLocalPosition, to, duration);
}
TweenPtr TransformTweens::LocalMoveX(Transform* t, float to, float duration) {
  return AxisTween(t, "LocalMoveX", 0, LocalPosition, SetLocalPosition, to, duration);
}
TweenPtr TransformTweens::LocalMoveY(Transform* t, float to, float duration) {
  return AxisTween(t, "LocalMoveY", 1, LocalPosition, SetLocalPosition, to, duration);
}
TweenPtr TransformTweens::LocalMoveZ(Transform* t, float to, float duration) {
  return AxisTween(t, "LocalMoveZ", 2, LocalPosition, SetLocalPosition, to, duration);
}

TweenPtr TransformTweens::Rotate(Transform* t, const Vector3& to, float duration, RotateMode mode) {
  // The false selects rotation and eulerAngles; LocalRotate passes true for their local
  // counterparts.
  return RotateTween(t, "Rotate", false, to, duration, mode);
}
TweenPtr TransformTweens::LocalRotate(Transform* t, const Vector3& to, float duration, RotateMode mode) {
  return RotateTween(t, "LocalRotate", true, to, duration, mode);
}

TweenPtr TransformTweens::Scale(Transform* t, const Vector3& to, float duration) {
  // Works on the local scale, like the per-axis variants and the scale punches and shakes.
  return TargetTween<Vector3>(t, "Scale", LocalScale, SetLocalScale, to, duration);
}
TweenPtr TransformTweens::Scale(Transform* t, float to, float duration) { return Scale(t, Vector3(to), duration); }
TweenPtr TransformTweens::ScaleX(Transform* t, float to, float duration) {
  return AxisTween(t, "ScaleX", 0, LocalScale, SetLocalScale, to, duration);
}
TweenPtr TransformTweens::ScaleY(Transform* t, float to, float duration) {
  return AxisTween(t, "ScaleY", 1, LocalScale, SetLocalScale, to, duration);
}
TweenPtr TransformTweens::ScaleZ(Transform* t, float to, float duration) {
  return AxisTween(t, "ScaleZ", 2, LocalScale, SetLocalScale, to, duration);
}

TweenPtr TransformTweens::PunchPosition(Transform* t, const Vector3& punch, float duration, int vibrato,
                                        float elasticity) {
  // Capturing by reference works because Targeted runs the lambda before it returns, and AddedTo
  // copies what the tween needs later.
  return Targeted(t, "PunchPosition", [&] {
    return Tweens::Punch(AddedTo(t, LocalPosition, SetLocalPosition), punch, duration, vibrato, elasticity);
  });
}
TweenPtr TransformTweens::PunchScale(Transform* t, const Vector3& punch, float duration, int vibrato,
                                     float elasticity) {
  return Targeted(t, "PunchScale", [&] {
    // The offset is added to the scale, not multiplied: a scale of 2 with an offset of 0.5 shows
    // 2.5.
    return Tweens::Punch(AddedTo(t, LocalScale, SetLocalScale), punch, duration, vibrato, elasticity);
  });
}
TweenPtr TransformTweens::PunchRotation(Transform* t, const Vector3& punch, float duration, int vibrato,
                                        float elasticity) {
  // Goes through TurnedFrom because the offset is a set of Euler angles that must be composed with
  // the start rotation, not added to a vector.
  return Targeted(t, "PunchRotation",
                  [&] { return Tweens::Punch(TurnedFrom(t), punch, duration, vibrato, elasticity); });
}
TweenPtr TransformTweens::ShakePosition(Transform* t, const Vector3& strength, float duration, int vibrato,
                                        bool fadeOut) {
  return Targeted(t, "ShakePosition", [&] {
    // Only the local position is written, so the parent can keep moving during the shake.
    return Tweens::Shake(AddedTo(t, LocalPosition, SetLocalPosition), strength, duration, vibrato, fadeOut);
  });
}
TweenPtr TransformTweens::ShakeScale(Transform* t, const Vector3& strength, float duration, int vibrato,
                                     bool fadeOut) {
  return Targeted(t, "ShakeScale", [&] {
    return Tweens::Shake(AddedTo(t, LocalScale, SetLocalScale), strength, duration, vibrato, fadeOut);
  });
}
TweenPtr TransformTweens::ShakeRotation(Transform* t, const Vector3& strength, float duration, int vibrato,
                                        bool fadeOut) {
  return Targeted(t, "ShakeRotation",
                  [&] { return Tweens::Shake(TurnedFrom(t), strength, duration, vibrato, fadeOut); });
}

}  // namespace engine
