/*
 * Steps the ride through its states: order the walk, wait until the hero stands still, put it on
 * the platform, wait for the platform's end, set it down. While riding, the hero is a child of the
 * platform with its agent off; the last step reverses both and starts the AI again. Without a
 * platform the node completes at once, and without an active hero it waits.
 */
#include "level/workflow/MovementPlatform.h"

#include "combat/Player.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "level/workflow/CameraRig.h"

namespace BehaviorWorkflow {

namespace {
void SetAgentEnabled(Player* hero, bool enabled) {
  if (engine::NavMeshAgent* agent = hero->agent()) agent->SetEnabled(enabled);
}
}  // namespace

void MovementPlatform::OnEnter() {
  mState = State::idle;
  mTargetFollowing = CameraRig();
  if (!target) engine::Log::Error("MovementPlatform '{}' has no platform", gameObject()->name());
}

bool MovementPlatform::OnUpdate(float) {
  if (!target) return true;
  Player* hero = Player::active();
  if (!hero || mState == State::completed) return mState == State::completed;
  switch (mState) {
    case State::idle:
      hero->StopAI(false);
      hero->SetDestination(target->transform()->position(), nullptr);
      if (mTargetFollowing) mTargetFollowing->target = hero->transform();
      mState = State::playerMoving;
      break;
    case State::playerMoving:
      // Asks whether the walk has stopped, not how near the hero is, unlike the turret and mecha
      // nodes.
      if (!hero->isMoving()) mState = State::reachPlatform;
      break;
    case State::reachPlatform:
      target->Active();
      // Off before the parenting, since an enabled agent moves the transform itself and would work
      // against the platform.
      SetAgentEnabled(hero, false);
      hero->transform()->SetParent(target->transform(), true);
      // A revived hero is put on again; what the arrival started is not entered twice.
      if (onReached) State2Enter(onReached);
      mState = State::platformMoving;
      break;
    case State::platformMoving:
      if (target->state() != InteractiveMovementPlatform::State::reached) break;
      mState = State::completed;
      SetAgentEnabled(hero, true);
      hero->StartAI();
      if (mTargetFollowing) mTargetFollowing->target = target->transform();
      hero->transform()->SetParent(nullptr, true);
      break;
    case State::completed:
      break;
  }
  return mState == State::completed;
}

void MovementPlatform::OnResume() {
  // Either wait falls back to the step that set it up, so the revived hero is sent or put on
  // again.
  if (mState == State::playerMoving) mState = State::idle;
  if (mState == State::platformMoving) mState = State::reachPlatform;
}

ENGINE_REGISTER_CLASS_AS(MovementPlatform, Dependency, "BehaviorWorkflow.MovementPlatform",
                         BehaviorWorkflow_MovementPlatform) {
  c.Field("target", &MovementPlatform::target);
  c.Field("onReached", &MovementPlatform::onReached);
}

}  // namespace BehaviorWorkflow
