#pragma once
// A value tween: reads the start through a getter when it first runs, then
// writes the eased value between start and end through a setter.
#include <concepts>
#include <functional>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

template <typename T>
concept TweenValue = std::same_as<T, float> || std::same_as<T, Vector2> || std::same_as<T, Vector3> ||
                     std::same_as<T, Vector4> || std::same_as<T, Quaternion>;

template <TweenValue T>
class Tweener final : public Tween {
 public:
  using Getter = std::function<T()>;
  using Setter = std::function<void(const T&)>;

  Tweener(Getter getter, Setter setter, const T& end, float duration);

 private:
  void Startup() override;
  void Render(int prevLeg, float prevTime, int leg, float time) override;
  void RewindRender() override;

  Getter getter_;
  Setter setter_;
  T end_;
  T from_{};
  T to_{};
};

}  // namespace engine
