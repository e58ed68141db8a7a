/*
 * Keeps references to animators and solvers and runs them once a frame, animators first, so that
 * the solvers turn transforms the curves have already posed.
 */
#include "engine/anim/AnimationServer.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/anim/IKSolver.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// Those added during the pass (by an event's receiver) join the next one.
template <typename T, typename F>
void RunAll(std::vector<Ref<T>>& list, const char* what, F&& run) {
  // Indexing up to a saved count still works when a receiver's Add reallocates the list; iterators
  // would not.
  const size_t count = list.size();
  for (size_t i = 0; i < count; ++i) {
    T* item = list[i].Get();
    if (item && item->isActiveAndEnabled()) CallContained(what, item, [&run, item] { run(item); });
  }
  // Dead references are erased after the loop, so no index shifts during it.
  list.erase(std::remove_if(list.begin(), list.end(), [](const Ref<T>& r) { return !r; }), list.end());
}

}  // namespace

AnimationServer& AnimationServer::Current() { return Engine::Current().Service<AnimationServer>(); }

void AnimationServer::Add(Animator* animator) { animators_.emplace_back(animator); }

void AnimationServer::Add(IKSolver* solver) { solvers_.emplace_back(solver); }

void AnimationServer::OnAnimate() {
  const float dt = Time::deltaTime();
  RunAll(animators_, "animator", [dt](Animator* a) { a->Advance(dt); });
  RunAll(solvers_, "IK solver", [](IKSolver* s) { s->Solve(); });
}

}  // namespace engine
