/*
 * Builds value, punch and shake tweens and gives each to the current TweenManager, which runs
 * them. Punch and Shake first turn their arguments into a curve of offsets over progress 0 to 1,
 * which an OffsetTweener then plays. The control calls pass a small action to the manager's
 * ForEach or ForAll, which pick the tweens and count them.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/tween/TweenManager.h"

namespace engine {
namespace {

// The manager and the caller share ownership. Keeping T in the return type lets NewSequence hand
// back a Sequence rather than a plain Tween.
template <typename T>
std::shared_ptr<T> Register(std::shared_ptr<T> tween) {
  TweenManager::Current().Add(tween);
  return tween;
}

// xorshift32: small, and the same sequence on every platform.
class ShakeRandom {
 public:
  // The final | 1 keeps the state from being zero, which xorshift could never leave.
  explicit ShakeRandom(uint32_t seed) : state_(seed * 2654435761u | 1u) {}
  // Uniform in [-1, 1].
  float Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // The top 24 bits, 0 to 16777215, fit a float exactly; dividing gives 0 to 2, and taking 1
    // away centres it.
    return static_cast<float>(state_ >> 8) / 8388607.5f - 1;
  }

 private:
  uint32_t state_;
};

}  // namespace

template <TweenValue T>
TweenPtr Tweens::To(std::type_identity_t<std::function<T()>> getter,
                    std::type_identity_t<std::function<void(const T&)>> setter, const T& end, float duration) {
  return Register(std::make_shared<Tweener<T>>(std::move(getter), std::move(setter), end, duration));
}

// The template body is only in this source file, so each type callers use needs its instantiation
// here.
template TweenPtr Tweens::To<float>(std::function<float()>, std::function<void(const float&)>, const float&, float);
template TweenPtr Tweens::To<Vector2>(std::function<Vector2()>, std::function<void(const Vector2&)>, const Vector2&,
                                      float);
template TweenPtr Tweens::To<Vector3>(std::function<Vector3()>, std::function<void(const Vector3&)>, const Vector3&,
                                      float);
template TweenPtr Tweens::To<Vector4>(std::function<Vector4()>, std::function<void(const Vector4&)>, const Vector4&,
                                      float);
template TweenPtr Tweens::To<Quaternion>(std::function<Quaternion()>, std::function<void(const Quaternion&)>,
                                         const Quaternion&, float);

TweenPtr Tweens::Punch(OffsetTweener::Begin begin, const Vector3& punch, float duration, int vibrato,
                       float elasticity) {
  const float swings = static_cast<float>(std::max(vibrato, 1));
  const float back = Clamp01(elasticity);
  // Whole sine periods fading by 1 - t, so it ends at zero. With one swing and elasticity 0.5, t =
  // 0.25 gives 0.75 of punch and t = 0.75 gives -0.125. Elasticity 0 removes the swings past the
  // start.
  auto curve = [punch, swings, back](float t) {
    float wave = std::sin(t * 2 * std::numbers::pi_v<float> * swings);
    if (wave < 0) wave *= back;
    return punch * (wave * (1 - t));
  };
  return Register(std::make_shared<OffsetTweener>(std::move(begin), std::move(curve), duration));
}

TweenPtr Tweens::Shake(OffsetTweener::Begin begin, const Vector3& strength, float duration, int vibrato,
                       bool fadeOut) {
  // At least two steps, as a single one would have only the two resting end points and no
  // movement. A vibrato of 10 over 0.5 s gives 5 steps and 6 points.
  const int steps = std::max(2, static_cast<int>(std::lround(static_cast<float>(std::max(vibrato, 1)) * duration)));
  ShakeRandom random(TweenManager::Current().NextSeed());
  std::vector<Vector3> points(static_cast<size_t>(steps) + 1, Vector3(0));
  for (int k = 1; k < steps; ++k) {
    const float fade = fadeOut ? 1 - static_cast<float>(k) / static_cast<float>(steps) : 1;
    // Separate declarators fix the order of the draws; as constructor arguments their order would
    // be up to the compiler, and so would the path.
    const float x = random.Next(), y = random.Next(), z = random.Next();
    points[static_cast<size_t>(k)] = Vector3(x, y, z) * strength * fade;
  }
  auto curve = [points = std::move(points), steps](float t) {
    const float at = Clamp01(t) * static_cast<float>(steps);
    // At t = 1, at equals steps; the cap keeps k + 1 inside the list and f becomes 1, landing on
    // the last, zero point. With 5 steps, t = 0.5 mixes points 2 and 3 equally.
    const int k = std::min(static_cast<int>(at), steps - 1);
    const float f = at - static_cast<float>(k);
    return points[static_cast<size_t>(k)] * (1 - f) + points[static_cast<size_t>(k) + 1] * f;
  };
  return Register(std::make_shared<OffsetTweener>(std::move(begin), std::move(curve), duration));
}

std::shared_ptr<Sequence> Tweens::NewSequence() { return Register(std::make_shared<Sequence>()); }

// Not registered with the manager, so the calls below neither reach nor count it.
TweenPtr Tweens::Ended() {
  TweenPtr tween = std::make_shared<Tweener<float>>([] { return 0.0f; }, [](const float&) {}, 0.0f, 0.0f);
  tween->Kill();
  return tween;
}

// A null target, like an empty id, reaches nothing and returns 0. Tweens that callbacks create
// during the call are left alone, as the manager gathers its list first.
int Tweens::Kill(const Object* target, bool complete) {
  return TweenManager::Current().ForEach(target, [complete](Tween& t) { t.Kill(complete); });
}
int Tweens::Kill(const TweenId& id, bool complete) {
  return TweenManager::Current().ForEach(id, [complete](Tween& t) { t.Kill(complete); });
}
int Tweens::KillAll(bool complete) {
  return TweenManager::Current().ForAll([complete](Tween& t) { t.Kill(complete); });
}
// The count includes tweens that were already paused.
int Tweens::Pause(const Object* target) { return TweenManager::Current().ForEach(target, [](Tween& t) { t.Pause(); }); }
int Tweens::Pause(const TweenId& id) { return TweenManager::Current().ForEach(id, [](Tween& t) { t.Pause(); }); }
int Tweens::Play(const Object* target) { return TweenManager::Current().ForEach(target, [](Tween& t) { t.Play(); }); }
int Tweens::Play(const TweenId& id) { return TweenManager::Current().ForEach(id, [](Tween& t) { t.Play(); }); }
// The empty action only counts. Paused tweens count too, and the target must be this very object:
// a tween on its transform is not found through the game object.
bool Tweens::IsTweening(const Object* target) { return TweenManager::Current().ForEach(target, [](Tween&) {}) > 0; }
bool Tweens::IsTweening(const TweenId& id) { return TweenManager::Current().ForEach(id, [](Tween&) {}) > 0; }

// A null root is never settling. The manager's pass cannot be cut short, so once settling is true
// the remaining visits return at once.
bool Tweens::IsSettling(const GameObject* root) {
  if (!root) return false;
  const Transform* top = root->transform();
  bool settling = false;
  TweenManager::Current().ForAll([top, &settling](Tween& tween) {
    if (settling || !tween.playing() || tween.loops() < 0) return;
    const Object* target = tween.target();
    const Transform* at = nullptr;
    if (const auto* object = dynamic_cast<const GameObject*>(target))
      at = object->transform();
    else if (const auto* component = dynamic_cast<const Component*>(target))
      at = component->transform();
    // Climbs from the target's transform towards the scene's top, so a tween on a grandchild
    // matches after two steps up. Targets that are neither game object nor component leave at null
    // and skip the loop.
    for (; at && !settling; at = at->parent()) settling = at == top;
  });
  return settling;
}

}  // namespace engine
