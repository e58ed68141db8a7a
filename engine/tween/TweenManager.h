#pragma once
// Runs the live tweens in step 8 of each frame, in creation order; tweens
// made during the pass first run in the next one. A tween that throws from
// its getter or setter is stopped and logged; callbacks are contained one
// by one.
#include <cstdint>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"

namespace engine {

class TweenManager final : public EngineService {
 public:
  static constexpr ServiceSlot kSlot = ServiceSlot::Tweens;
  // The current engine's.
  static TweenManager& Current() { return Engine::Current().Service<TweenManager>(); }
  ~TweenManager() override;

  void OnTweens() override;
  void Add(TweenPtr tween);
  // Live top-level tweens (not those inside sequences), in creation order.
  std::vector<TweenPtr> Live() const;
  // A different seed for each shake, the same in every run.
  uint32_t NextSeed() { return ++seeds_; }

 private:
  std::vector<TweenPtr> tweens_;
  uint32_t seeds_ = 0;
};

}  // namespace engine
