#pragma once
// Runs the animators and then the aim and look-at solvers, once a frame in
// the animation step (9), on scaled time. Components join when they are
// created and leave when destroyed; disabled ones and those on inactive
// objects are skipped. The lists never allocate in the steady state.
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"

namespace engine {

class Animator;
class IKSolver;

class AnimationServer final : public EngineService {
 public:
  static constexpr ServiceSlot kSlot = ServiceSlot::Animation;
  // The current engine's server.
  static AnimationServer& Current();

  void Add(Animator* animator);
  void Add(IKSolver* solver);

  void OnAnimate() override;

 private:
  std::vector<Ref<Animator>> animators_;
  std::vector<Ref<IKSolver>> solvers_;
};

}  // namespace engine
