#pragma once
// Making and controlling tweens. A tween made here counts from this frame's
// clock and runs in step 8 of each frame until it completes or is killed.
//
//   Tweens::To<float>([&] { return volume; }, [&](const float& v) { volume = v; }, 0.0f, 0.5f)
//       ->SetEase(Ease::InQuad)->OnComplete([] { ... });
#include <functional>
#include <memory>
#include <type_traits>

#include "engine/tween/OffsetTweener.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweener.h"

namespace engine {

class GameObject;

class Tweens {
 public:
  // Any float, vector, colour or rotation (rotations by the shortest arc).
  template <TweenValue T>
  static TweenPtr To(std::type_identity_t<std::function<T()>> getter,
                     std::type_identity_t<std::function<void(const T&)>> setter, const T& end, float duration);
  // A swing along `punch` that decays back onto the start, `vibrato` times
  // back and forth; elasticity (0 to 1) scales the swings past the start.
  static TweenPtr Punch(OffsetTweener::Begin begin, const Vector3& punch, float duration, int vibrato = 10,
                        float elasticity = 1);
  // Offsets within plus or minus `strength` on each axis, `vibrato` a
  // second, ending on the start; shrinking towards the end with fadeOut.
  // The path comes from a seed of the tween's own, the same in every run.
  static TweenPtr Shake(OffsetTweener::Begin begin, const Vector3& strength, float duration, int vibrato = 10,
                        bool fadeOut = true);
  static std::shared_ptr<Sequence> NewSequence();
  // What a builder returns when it is given nothing to act on: a tween that
  // has already ended, so its settings and callbacks do nothing.
  static TweenPtr Ended();

  // These act on top-level tweens (those inside a sequence follow it) and
  // return how many they reached.
  static int Kill(const Object* target, bool complete = false);
  static int Kill(const TweenId& id, bool complete = false);
  static int KillAll(bool complete = false);
  static int Pause(const Object* target);
  static int Pause(const TweenId& id);
  static int Play(const Object* target);
  static int Play(const TweenId& id);
  static bool IsTweening(const Object* target);
  static bool IsTweening(const TweenId& id);
  // Whether a top-level tween that will end on its own (playing, not an
  // endless loop) has as its target the object, an object below it, or a
  // component of one: a screen whose parts still slide or fade in.
  static bool IsSettling(const GameObject* root);
};

}  // namespace engine
