/*
 * Walks the hero to the mecha, opens the boarding offer and ends when OnConfirm receives the
 * answer. OnUpdate steps through the states, but the step out of confirmWaiting comes only from
 * the panel. Without a target the node completes at once, and without an active hero it waits
 * unless already completed.
 */
#include "level/workflow/EnterMecha.h"

#include "combat/PlayerMecha.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Log.h"
#include "level/workflow/CameraRig.h"
#include "shell/SampleSound2D.h"
#include "shop/MechaConfirmPanel.h"

namespace BehaviorWorkflow {

namespace {
constexpr float kArrival = 1.25f;
constexpr float kDamageRadius = 2;
constexpr float kCameraGlide = 2;  // s
}  // namespace

void EnterMecha::OnEnter() {
  mTargetFollowing = CameraRig();
  if (!target) engine::Log::Error("EnterMecha '{}' has no mecha", gameObject()->name());
}

bool EnterMecha::OnUpdate(float) {
  if (!target) return true;
  Player* hero = Player::active();
  if (!hero || mCurrentState == State::completed) return mCurrentState == State::completed;
  switch (mCurrentState) {
    case State::idle:
      hero->StopAI(false);
      if (mTargetFollowing) mTargetFollowing->target = hero->transform();
      hero->SetDestination(target->transform()->position(), nullptr);
      mCurrentState = State::moving;
      break;
    case State::moving:
      if (glm::distance(hero->transform()->position(), target->transform()->position()) < kArrival)
        mCurrentState = State::confirm;
      break;
    case State::confirm: {
      hero->StopMove();
      // The state changes before the panel is created, so an answer given inside Create is kept.
      mCurrentState = State::confirmWaiting;
      const engine::Ref<EnterMecha> self(this);
      MechaConfirmPanel::Create([self](bool board) {
        if (self) self->OnConfirm(board);
      });
      break;
    }
    case State::confirmWaiting:
    case State::completed:
      break;
  }
  return mCurrentState == State::completed;
}

void EnterMecha::OnConfirm(bool board) {
  // Completed first, so a refusal, a vanished mecha or a failed replacement still lets the level
  // go on.
  mCurrentState = State::completed;
  if (!board || !target) return;
  Player* mecha = PlayerMecha::Replace(Player::active(), target, kDamageRadius);
  if (!mecha) return;
  mecha->StartAI();
  SampleSound2D::PlayEffect("1039");
  if (mTargetFollowing) {
    mTargetFollowing->target = mecha->transform();
    mTargetFollowing->ResetSmoothness(kCameraGlide);
  }
}

void EnterMecha::OnResume() {
  // Only the walk is ordered again; an open offer stays in confirmWaiting and is not shown twice.
  if (mCurrentState == State::moving) mCurrentState = State::idle;
}

ENGINE_REGISTER_CLASS_AS(EnterMecha, Dependency, "BehaviorWorkflow.EnterMecha", BehaviorWorkflow_EnterMecha) {
  c.Field("target", &EnterMecha::target);
}

}  // namespace BehaviorWorkflow
