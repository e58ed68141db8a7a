#pragma once
// Walks the hero to a spring board, jumps it on, flies it along the board's
// forward direction under gravity until it meets the ground, lets it slide
// a moment and gives it back its AI, the camera left on the landing point.
// A revive restarts the jump from the walk, with the flight's values as
// authored and the new hero put down on the navigation mesh.
#include <cstdint>

#include "combat/TargetFollowing.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "level/workflow/Dependency.h"

class Player;

namespace BehaviorWorkflow {

class SpringBoard : public Dependency {
 public:
  enum class State : int32_t { walking = 0, jump2board = 1, flying = 2, landing = 3, landingover = 4, completed = 5 };

  // The state the board's animator plays when the hero lands on it.
  static constexpr const char* kBoardState = "active";

  engine::Ref<engine::GameObject> target;  // the board, with an animator state kBoardState
  float forwardVelocity = 3;               // units per second along the board's forward
  float jumpVelocity = 12;                 // units per second up; gravity lowers it during the flight
  engine::Ref<TargetFollowing> mTargetFollowing;
  engine::Ref<engine::GameObject> mLastSpringtrialEffect;
  State mState = State::walking;
  float mLandingDuration = 0;  // s slid since touching the ground

  // Every throw: the board's flight moves the hero.
  static engine::Event<SpringBoard*> onThrow;

 protected:
  void OnEnter() override;
  bool OnUpdate(float deltaTime) override;
  void OnResume() override;

 private:
  void WalkToBoard();
  void JumpOn(Player* hero);
  void Fly(Player* hero, float deltaTime);
  void Finish(Player* hero);

  float mAuthoredJumpVelocity = 12;
  bool mThrown = false;  // this flight has moved the hero
  static const bool kResetRegistered;
};

}  // namespace BehaviorWorkflow
