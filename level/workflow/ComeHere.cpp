/*
 * Orders the walk in OnEnter and watches it in OnUpdate. A terminus ends once the arrival callback
 * has lowered mHasPath, a passing node on plain distance. A resume raises the flag again and
 * repeats OnEnter after a delay, so OnEnter must bear being run more than once.
 */
#include "level/workflow/ComeHere.h"

#include "combat/Player.h"
#include "engine/core/ClassRegistry.h"
#include "level/workflow/CameraRig.h"

namespace BehaviorWorkflow {

namespace {
constexpr const char* kEnterAgain = "OnEnter";
constexpr float kEnterAgainDelay = 2;  // s after a resume
}  // namespace

void ComeHere::OnEnter() {
  if (!mTargetFollowing) mTargetFollowing = CameraRig();
  Player* hero = Player::active();
  if (!hero) return;
  hero->StopAI(false);
  const engine::Ref<ComeHere> self(this);
  hero->SetDestination(transform()->position(), [self] {
    if (self) self->mHasPath = false;
  });
  if (mTargetFollowing) mTargetFollowing->target = hero->transform();
}

bool ComeHere::OnUpdate(float) {
  Player* hero = Player::active();
  if (!hero) return false;
  // A distance of 0.9 lets go, exactly 1 does not; the AI stays off and the walk goes on for the
  // next node.
  if (!isTerminus) return glm::distance(hero->transform()->position(), transform()->position()) < kPassingDistance;
  if (mHasPath) return false;
  hero->StartAI();
  if (mTargetFollowing) mTargetFollowing->target = transform();
  return true;
}

// Another pause within the 2 s drops the pending walk order, and the next resume starts the delay
// afresh.
void ComeHere::OnPause() { CancelInvoke(kEnterAgain); }

void ComeHere::OnResume() {
  Player* hero = Player::active();
  if (mTargetFollowing) mTargetFollowing->target = hero ? hero->transform() : nullptr;
  mHasPath = true;
  CancelInvoke(kEnterAgain);
  // Only while the walk is still this node's: a stage that ended meanwhile keeps the hero.
  Invoke(kEnterAgain, kEnterAgainDelay, [this] {
    if (state() == State::running) OnEnter();
  });
}

ENGINE_REGISTER_CLASS_AS(ComeHere, Dependency, "BehaviorWorkflow.ComeHere", BehaviorWorkflow_ComeHere) {
  c.Field("isTerminus", &ComeHere::isTerminus);
}

}  // namespace BehaviorWorkflow
