/*
 * Carries the hero through one jump as a state machine stepped by OnUpdate. The hero walks by
 * itself until JumpOn switches its agent off; from then on tweens, Fly and the landing slide write
 * its transform, and Finish hands control back. Two steps wait on animation: the end of the
 * take-off clip and the return to idle. The flight uses up jumpVelocity as it goes, so OnResume
 * restores it before walking again.
 */
#include "level/workflow/SpringBoard.h"

#include "combat/Player.h"
#include "data/GameManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Physics.h"
#include "engine/tween/TransformTweens.h"
#include "level/workflow/CameraRig.h"
#include "level/workflow/HeroLanding.h"
#include "shell/TovUtils.h"

namespace BehaviorWorkflow {

namespace {
constexpr float kJumpFrom = 2;  // distance to the board
constexpr float kTurnDuration = 0.3f;
constexpr float kHopDuration = 0.56f;
constexpr float kGravity = 9.8f;
constexpr float kSlideDuration = 0.2f;
// How far below a revived hero the navigation mesh is looked for.
constexpr float kGroundSearch = 50;
// How far above the falling hero the ground is looked for, so that a flight
// that never left the ground lands on it rather than sinking through it.
constexpr float kGroundSkin = 0.05f;

bool InState(const Player* hero, const char* name, float minNormalizedTime) {
  const engine::Animator* animator = hero->animator();
  if (!animator) return true;  // nothing to wait for
  const engine::AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
  return info.IsName(name) && info.normalizedTime > minNormalizedTime;
}

void SetAgentEnabled(Player* hero, bool enabled) {
  if (engine::NavMeshAgent* agent = hero->agent()) agent->SetEnabled(enabled);
}
}  // namespace

engine::Event<SpringBoard*> SpringBoard::onThrow;
const bool SpringBoard::kResetRegistered = engine::Engine::AddProcessReset([] { onThrow.Clear(); });

void SpringBoard::OnEnter() {
  // Fly lowers jumpVelocity in place, so the authored value is kept for OnResume.
  mAuthoredJumpVelocity = jumpVelocity;
  if (!target) engine::Log::Error("SpringBoard '{}' has no board", gameObject()->name());
  WalkToBoard();
}

void SpringBoard::WalkToBoard() {
  if (!mTargetFollowing) mTargetFollowing = CameraRig();
  Player* hero = Player::active();
  if (!hero || !target) return;
  hero->StopAI(false);
  hero->SetDestination(target->transform()->position(), nullptr);
  if (mTargetFollowing) mTargetFollowing->target = hero->transform();
}

bool SpringBoard::OnUpdate(float deltaTime) {
  if (!target) return true;
  Player* hero = Player::active();
  if (!hero) return false;
  engine::Transform* body = hero->transform();
  // State here is this class's own enum, which hides the node's State; mState and state() advance
  // separately.
  switch (mState) {
    case State::walking:
      // Height counts too: a hero 1.5 units away and 1.5 below is 2.12 off and keeps walking.
      if (glm::distance(body->position(), target->transform()->position()) < kJumpFrom) JumpOn(hero);
      break;
    case State::jump2board:
      if (InState(hero, "jumpbegin", 0.99f)) {
        mState = State::flying;
        mThrown = false;
        engine::TransformTweens::Rotate(body, target->transform()->eulerAngles(), kTurnDuration)
            ->SetEase(engine::Ease::InOutSine);
      }
      break;
    case State::flying:
      Fly(hero, deltaTime);
      break;
    case State::landing:
      // Time is tested before the step, so the slide ends on a whole frame at or just past 0.2 s;
      // at 3 units per second that is about 0.6 units.
      if (mLandingDuration < kSlideDuration) {
        body->SetPosition(body->position() + target->transform()->forward() * forwardVelocity * deltaTime);
        mLandingDuration += deltaTime;
      } else {
        PlayHeroLanding(hero);
        mState = State::landingover;
      }
      break;
    case State::landingover:
      if (InState(hero, "idle", -1)) Finish(hero);
      break;
    case State::completed:
      break;
  }
  return mState == State::completed;
}

void SpringBoard::JumpOn(Player* hero) {
  engine::Transform* body = hero->transform();
  hero->StopMove();
  hero->HideLifebar();
  // Off until Finish, because the tweens and Fly now move the transform directly.
  SetAgentEnabled(hero, false);
  if (engine::Animator* animator = hero->animator()) animator->CrossFade("jumpbegin", kTurnDuration);
  engine::GameObject* spine = TovUtils::FindGameObjectByNameInAllChildren(hero->gameObject(), "Bip001 Spine");
  if (engine::Transform* trail =
          GameManager::PlayQEXEffect("triggeritem_springtrial", hero->color(), spine ? spine->transform() : body, 0))
    mLastSpringtrialEffect = trail->gameObject();
  engine::Vector3 toBoard = target->transform()->position() - body->position();
  // Flattened so that the hero turns towards the board without tilting up or down.
  toBoard.y = 0;
  engine::TransformTweens::Rotate(
      body, engine::QuaternionToEuler(engine::LookRotationOr(toBoard, engine::kUp, body->rotation())), kTurnDuration);
  const engine::Vector3 boardPosition = target->transform()->position();
  // The callback runs after the hop, so it captures copies and a checkable reference instead of
  // this node; if the board has gone it does nothing.
  const engine::Ref<engine::GameObject> board = target;
  engine::TransformTweens::Move(body, boardPosition, kHopDuration)
      ->SetEase(engine::Ease::OutSine)
      ->OnComplete([board, boardPosition] {
        if (!board) return;
        if (auto* animator = board->GetComponent<engine::Animator>()) animator->Play(kBoardState);
        GameManager::PlayEffect3D("1035", boardPosition);
      });
  mState = State::jump2board;
}

void SpringBoard::Fly(Player* hero, float deltaTime) {
  engine::Transform* body = hero->transform();
  // The step uses the speed from before this frame's gravity. With 12 up and a frame of 0.02 s the
  // hero rises 0.24, then jumpVelocity drops by 0.196 to 11.804.
  const engine::Vector3 velocity = target->transform()->forward() * forwardVelocity + engine::kUp * jumpVelocity;
  const engine::Vector3 from = body->position();
  const engine::Vector3 next = from + velocity * deltaTime;
  // The cast covers the whole step, so a fast fall still finds ground that lies between two
  // frames' positions.
  engine::RaycastHit hit;
  // Only a falling hero looks for the ground, so the take-off never counts.
  if (jumpVelocity < 0 &&
      engine::Physics::Linecast(from + engine::kUp * kGroundSkin, next, hit, GameManager::LayerMask_Default)) {
    if (engine::Animator* animator = hero->animator()) animator->Play("jumpend");
    body->SetPosition(hit.point);
    mState = State::landing;
  } else {
    body->SetPosition(next);
    // The throw is the flight lifting the hero or carrying it along; a drop
    // to the ground under gravity alone throws nothing.
    const engine::Vector3 step = next - from;
    // Raised at most once per flight; a frame of zero length gives no step and so no throw.
    if (!mThrown && (step.y > 0 || step.x != 0 || step.z != 0)) {
      mThrown = true;
      if (!onThrow.empty()) onThrow.Raise(this);
    }
  }
  jumpVelocity -= kGravity * deltaTime;
}

void SpringBoard::Finish(Player* hero) {
  // Gives back what WalkToBoard and JumpOn took away: agent, AI and life bar. A change to either
  // side needs its match here.
  SetAgentEnabled(hero, true);
  hero->StartAI();
  hero->ShowLifebar();
  engine::GameObject* endPoint = TovUtils::CreateGameObject("__SpringBoard__EndPoint__", hero->transform());
  if (mTargetFollowing) mTargetFollowing->target = endPoint->transform();
  // The camera stays on the landing point, not on the hero walking off.
  endPoint->transform()->SetParent(transform(), true);
  if (mLastSpringtrialEffect) engine::Destroy(mLastSpringtrialEffect.Get());
  mState = State::completed;
}

void SpringBoard::OnResume() {
  mState = State::walking;
  jumpVelocity = mAuthoredJumpVelocity;
  mLandingDuration = 0;
  if (mLastSpringtrialEffect) engine::Destroy(mLastSpringtrialEffect.Get());
  if (Player* hero = Player::active()) {
    // A hero revived where the last one died may hang in the air.
    engine::NavMeshHit ground;
    if (engine::NavMesh::SamplePosition(hero->transform()->position(), ground, kGroundSearch,
                                        engine::NavMesh::AllAreas)) {
      // An enabled agent holds a position of its own, so it is moved by Warp; without one the
      // transform is written directly. If no mesh is found in range, the hero stays where it is.
      if (engine::NavMeshAgent* agent = hero->agent(); agent && agent->enabled())
        agent->Warp(ground.position);
      else
        hero->transform()->SetPosition(ground.position);
    }
  }
  WalkToBoard();
}

ENGINE_REGISTER_CLASS_AS(SpringBoard, Dependency, "BehaviorWorkflow.SpringBoard", BehaviorWorkflow_SpringBoard) {
  c.Field("target", &SpringBoard::target);
  c.Field("forwardVelocity", &SpringBoard::forwardVelocity, {0.1f, 50, 3});
  c.Field("jumpVelocity", &SpringBoard::jumpVelocity, {0.1f, 50, 12});
}

}  // namespace BehaviorWorkflow
