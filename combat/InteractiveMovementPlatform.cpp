/*
 * Moves a platform along a straight line by integrating a speed that hits push forward and a
 * constant pull draws back. Awake fixes the line's two ends, Active leaves idle, and Update then
 * advances mPosition, the distance from the origin, and derives the transform from it. BeAttack
 * switches from pull to push, Update switches back once the push runs out, and reaching the end is
 * final. SetState is the one place where the fan, the sounds and the dotted line follow the state.
 */
#include "combat/InteractiveMovementPlatform.h"

#include <algorithm>

#include "data/GameManager.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Time.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "shell/SampleSound2D.h"

using engine::Vector3;

namespace {

constexpr float kFanTurn = 0.5f;  // s per turn

}  // namespace

void InteractiveMovementPlatform::Awake() {
  InteractiveObject::Awake();
  engine::Transform* t = transform();
  mOriginPoint = t->position();
  // Both ends are taken in world space once, before any movement; worked out later, the end would
  // shift along with the platform.
  mEndPoint = t->TransformPoint(relativeMovement);
  mLength = glm::distance(mOriginPoint, mEndPoint);
  if (engine::GameObject* top = TovUtils::FindGameObjectByNameInAllChildren(gameObject(), "top")) {
    mFlabellum = top->transform();
    if (engine::Transform* effect = GameManager::PlayQEXEffect("triggeritem_fan", top->transform())) {
      mFlabellumEffect = effect->gameObject();
      effect->gameObject()->SetActive(false);
    }
  }
  // Offset of the first child from the origin, so that the dotted line runs through that child's
  // position and not the platform's pivot.
  const Vector3 d = t->childCount() > 0 ? t->GetChild(0)->position() - mOriginPoint : Vector3(0);
  if (engine::GameObject* line = TovUtils::Instantiate("Entities/Cache/DottedLine", t))
    if (auto* renderer = line->GetComponent<engine::LineRenderer>()) {
      renderer->SetPositions({mOriginPoint + d, mEndPoint + d});
      mDottedLine = renderer;
    }
}

void InteractiveMovementPlatform::Active() {
  if (mState == State::idle) SetState(State::fallback);
}

void InteractiveMovementPlatform::Update() {
  if (mState == State::idle || mState == State::reached) return;
  const float dt = engine::Time::deltaTime();
  float acceleration = platformFallbackAcc;
  if (mState == State::advance) {
    // Picked before the state can change below, so the frame in which the push runs out is still a
    // pushed one.
    acceleration = hitAcc;
    mAdvanceRemaining -= dt;
    if (mAdvanceRemaining < 0) SetState(State::fallback);
  }
  // With the defaults, one hit from rest reaches 10 units/s after 1 s, about 5 units along; the
  // pull then needs another second and 5 more units to stop it.
  mSpeed = std::clamp(mSpeed + acceleration * dt, -maxSpeed, maxSpeed);
  mPosition += mSpeed * dt;
  // Resting at the origin must not build up backward speed, or the next push would first have to
  // cancel it, taking up to 1.6 s at the default limits.
  if (mPosition < 0)
    mSpeed = 0;
  else if (mPosition > mLength)
    SetState(State::reached);
  // Cuts off the overshoot of a long frame, so the platform stops exactly on either end.
  mPosition = std::clamp(mPosition, 0.0f, mLength);
  // With no movement set the length is 0, and dividing by it would put NaN into the position.
  const Vector3 along = mLength > 0 ? (mEndPoint - mOriginPoint) / mLength : Vector3(0);
  transform()->SetPosition(mOriginPoint + along * mPosition);
}

void InteractiveMovementPlatform::BeAttack(int32_t ATK) {
  InteractiveObject::BeAttack(ATK);
  if (mState == State::fallback) SetState(State::advance);
  // Set and not added, so rapid hits refresh the push without saving up time.
  mAdvanceRemaining = hitAccDuration;
}

void InteractiveMovementPlatform::SetState(State value) {
  if (value == mState) return;
  mState = value;
  switch (value) {
    case State::advance:
      SpinFan();
      SampleSound2D::PlayEffect("1031");
      break;
    case State::fallback:
      if (platformFallbackAcc > 0)
        SpinFan();
      else
        StopFan();
      break;
    case State::reached:
      SampleSound2D::PlayEffect(reachedSoundKey);
      SpinFan();
      if (engine::LineRenderer* line = mDottedLine.Get()) engine::Destroy(line->gameObject());
      break;
    case State::idle:
      break;
  }
}

void InteractiveMovementPlatform::SpinFan() {
  engine::Transform* fan = mFlabellum.Get();
  if (!fan) return;
  // The spin loops forever, so entering another spinning state without this would stack a second
  // one on it.
  engine::Tweens::Kill(fan);
  engine::TransformTweens::LocalRotate(fan, Vector3(0, 360, 0), kFanTurn, engine::RotateMode::FastBeyond360)
      ->SetRelative()
      ->SetEase(engine::Ease::Linear)
      ->SetLoops(-1, engine::LoopType::Incremental);
  if (engine::GameObject* effect = mFlabellumEffect.Get()) effect->SetActive(true);
}

void InteractiveMovementPlatform::StopFan() {
  if (engine::Transform* fan = mFlabellum.Get()) engine::Tweens::Kill(fan);
  if (engine::GameObject* effect = mFlabellumEffect.Get()) effect->SetActive(false);
}

ENGINE_REGISTER_CLASS(InteractiveMovementPlatform, InteractiveObject) {
  c.Field("reachedSoundKey", &InteractiveMovementPlatform::reachedSoundKey);
  c.Field("relativeMovement", &InteractiveMovementPlatform::relativeMovement);
  // Steady fire must carry the platform to its end, where the level script
  // waits for it: a push outlasts the slowest gun's 1.5 shots a second.
  c.Field("hitAcc", &InteractiveMovementPlatform::hitAcc, {0.5f, 1000, 10});
  // At 1.5 shots a second hits come about 0.67 s apart, which the 0.75 s minimum covers.
  c.Field("hitAccDuration", &InteractiveMovementPlatform::hitAccDuration, {0.75f, 60, 1});
  c.Field("platformFallbackAcc", &InteractiveMovementPlatform::platformFallbackAcc, {-1000, 1000, -10});
  c.Field("maxSpeed", &InteractiveMovementPlatform::maxSpeed, {1, 1000, 16});
}
