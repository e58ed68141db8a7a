#pragma once
// A platform the level script carries the hero onto: hits push it along a
// line while a pull drags it back, until it reaches the end and stays.
#include <cstdint>
#include <string>

#include "combat/InteractiveObject.h"
#include "engine/anim/LineRenderer.h"

class InteractiveMovementPlatform : public InteractiveObject {
 public:
  enum class State : int32_t { idle = 0, fallback = 1, advance = 2, reached = 3 };

  std::string reachedSoundKey;  // 2D; empty for none
  engine::Vector3 relativeMovement{1, 0, 0};  // the end, in the platform's space
  float hitAcc = 10;  // units/s² while pushed
  float hitAccDuration = 1;  // s pushed after each hit
  float platformFallbackAcc = -10;  // units/s² while not pushed
  float maxSpeed = 16;
  engine::Vector3 mOriginPoint{0}, mEndPoint{0};
  float mAdvanceRemaining = 0, mSpeed = 0, mPosition = 0, mLength = 0;
  engine::Ref<engine::Transform> mFlabellum;  // the fan "top"
  engine::Ref<engine::GameObject> mFlabellumEffect;
  engine::Ref<engine::LineRenderer> mDottedLine;

  State state() const { return mState; }
  // The script has carried the hero on: from idle the pull starts.
  void Active();

  void Awake() override;
  void Update() override;
  void BeAttack(int32_t ATK) override;

 private:
  void SetState(State value);
  void SpinFan();
  void StopFan();

  State mState = State::idle;
};
