// One finger plays the level: down starts it and fires, drags turn the camera
// (or aim the turret the hero sits in), resting near a screen edge keeps
// turning, and lifting stops firing and swings the camera back.
#include <algorithm>

#include "combat/Follower.h"
#include "combat/Player.h"
#include "combat/SecondaryWeapon.h"
#include "combat/TargetFollowing.h"
#include "data/GameManager.h"
#include "data/tables/ConstantTemplate.h"
#include "data/tables/MainTemplate.h"
#include "engine/core/Time.h"
#include "engine/platform/Screen.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITweens.h"
#include "level/GameScene.h"
#include "level/GameSceneSightRange.h"
#include "level/GameSceneSkillButton.h"

namespace {

// The config and its constants are dereferenced unchecked, so both must be loaded before anything
// here calls this.
const ConstantTemplate& Constants() { return *GameManager::config()->constant; }

// The swing-back's own id: killing the rig's tweens by target would also stop
// its smoothness rising after a change of target, and leave the camera lagging.
const engine::TweenId kSwingBack("GameScene.swingBack");

// Tweens a rig angle back to 0; the next touch kills it.
void SwingBack(TargetFollowing* rig, float TargetFollowing::*angle) {
  // If the reference becomes empty while the tween runs, the getter gives 0 and the setter writes
  // nothing.
  const engine::Ref<TargetFollowing> ref(rig);
  engine::Tweens::To<float>([ref, angle] { return ref ? (*ref).*angle : 0.0f; },
                            [ref, angle](const float& value) {
                              if (ref) (*ref).*angle = value;
                            },
                            0.0f, 0.6f)
      ->SetEase(engine::Ease::InOutSine)
      ->SetTarget(rig)
      ->SetId(kSwingBack);
}

}  // namespace

float GameScene::CanvasScale() {
  // A scale of 0 or less would turn every drag into infinite or NaN angles.
  const float scale = ccCanvas_Canvas()->scaleFactor();
  return scale > 0 ? scale : 1;
}

// The same ratio OnDragScreen applies to a drag, so the two must change together.
float GameScene::TurnPerPixel() { return mDragSlidingFactor / CanvasScale(); }

void GameScene::SubscribeTouch() {
  VistaEvent* touch = ccfullscreenEvent_VistaEvent();
  touch->onPointerDown.Add(this, [this](engine::PointerEventData& event) { OnTouchScreenBegin(event); });
  touch->onDrag.Add(this, [this](engine::PointerEventData& event) { OnDragScreen(event); });
  // The end handler takes no event, so entering and leaving the battery can call it without a
  // finger being lifted.
  touch->onPointerUp.Add(this, [this](engine::PointerEventData&) { OnTouchScreenEnd(); });
}

// Maps a sensitivity of -1 to 1 linearly onto the range from the least to the greatest factor, and
// clamps what lies outside. With limits 0.1 and 0.5, a sensitivity of 0.5 gives t = 0.75 and a
// factor of 0.4.
void GameScene::OnSensitivityChanged(float sensitivity) {
  const ConstantTemplate& constants = Constants();
  const float t = std::clamp((sensitivity + 1) / 2, 0.0f, 1.0f);
  mDragSlidingFactor =
      constants.minDragSlidingFactor + (constants.maxDragSlidingFactor - constants.minDragSlidingFactor) * t;
}

void GameScene::OnTouchScreenBegin(engine::PointerEventData& event) {
  StartGame();
  // The flag and the position must be set before OnDragScreen below: without the flag it returns
  // at once, and with an old position the camera would jump by the distance between two touches.
  mIsScreenTouching = true;
  mLastTouchScreenPos = event.position;
  // A swing-back still running would go on writing the angles and pull against the drag.
  engine::Tweens::Kill(kSwingBack);
  // No movement yet: only the edge zone is looked at.
  OnDragScreen(event);
  if (mGameState == GameState::normal && mFollower) mFollower->StartAttack();
  if (mSightRange) mSightRange->Launch();
  ccbatterySight_Image()->SetColor({1, 1, 1, 1});
  if (mSecondaryWeapon) mSecondaryWeapon->StartManualAttack();
  StopDelayShowSlideTips();
}

void GameScene::OnDragScreen(engine::PointerEventData& event) {
  // Entering or leaving the battery clears the flag under a finger still down, so the rest of that
  // drag is ignored until the next touch.
  if (!mIsScreenTouching) return;
  const float scale = CanvasScale();
  // Dividing by the canvas scale makes a drag turn equally far at any resolution: 30 pixels at
  // scale 1.5 with a factor of 0.2 turn by 4.
  const engine::Vector2 delta = mDragSlidingFactor * (event.position - mLastTouchScreenPos) / scale;
  mLastTouchScreenPos = event.position;
  if (mGameState == GameState::battery) {
    if (mPlayer) mPlayer->BatteryShoot(delta);
  } else {
    TargetFollowing* rig = ccFollowCamera_TargetFollowing();
    // The axes cross over: an upward or downward drag changes yawX, a sideways one yawY. Both add
    // to the present angle, so a touch during the swing-back carries on from there.
    rig->yawX += delta.y;
    rig->yawY += delta.x;
  }
  ShowAutoSliding(AutoSlidingAt(mLastTouchScreenPos));
}

// Compares in canvas units, the unit the side width is used in. On a screen 1080 pixels wide at
// scale 1.5 with a side of 60, the left zone ends at pixel 90 and the right one starts at 990;
// exactly on either border counts as none.
GameScene::AutoSliding GameScene::AutoSlidingAt(const engine::Vector2& screenPos) {
  const float scale = CanvasScale();
  const float x = screenPos.x / scale;
  const float side = static_cast<float>(Constants().autoSlidingSideWidth);
  if (x < side) return AutoSliding::left;
  if (x > static_cast<float>(engine::Screen::width()) / scale - side) return AutoSliding::right;
  return AutoSliding::none;
}

void GameScene::ShowAutoSliding(AutoSliding state) {
  // Each drag event comes through here; without this return the fade would start afresh every
  // time.
  if (state == mAutoSlidingState) return;
  mAutoSlidingState = state;
  engine::Image* arrow = ccautoSliding_Image();
  engine::RectTransform* rect = ccautoSliding_RectTransform();
  engine::Tweens::Kill(arrow);
  if (state == AutoSliding::none) {
    engine::UITweens::Fade(arrow, 0, 0.3f);
    return;
  }
  // The arrow's picture points right; on the left edge it turns round.
  const bool right = state == AutoSliding::right;
  engine::UITweens::Fade(arrow, 1, 0.3f);
  rect->SetLocalEulerAngles({0, 0, right ? 0.0f : 180.0f});
  const engine::Vector2 anchor = right ? engine::Vector2{1, 0.5f} : engine::Vector2{0, 0.5f};
  rect->SetAnchorMin(anchor);
  rect->SetAnchorMax(anchor);
  rect->SetAnchoredPosition({0, 0});
}

void GameScene::OnAutoSlidingScreen(AutoSliding state) {
  if (state == AutoSliding::none) return;
  // Scaled by frame time, so one call a frame adds up to autoSlidingSpeed per second: a speed of
  // 60 over a 0.02 s frame turns by 1.2.
  const float speed = engine::Time::deltaTime() * static_cast<float>(Constants().autoSlidingSpeed);
  const float turn = state == AutoSliding::left ? -speed : speed;
  if (mGameState == GameState::battery) {
    if (mPlayer) mPlayer->BatteryShoot({turn, 0});
  } else {
    ccFollowCamera_TargetFollowing()->yawY += turn;
  }
}

// Stops both the battery's and the follower's fire whatever the game state, because
// OnPlayerLeaveBattery has already set it to normal when it calls this.
void GameScene::OnTouchScreenEnd() {
  if (mPlayer) mPlayer->StopBatteryShoot();
  if (mFollower) mFollower->StopAttack();
  if (mSightRange) mSightRange->Stop();
  ccbatterySight_Image()->SetColor({1, 1, 1, 0.5f});
  if (mSecondaryWeapon) mSecondaryWeapon->StopManualAttack();
  engine::Image* arrow = ccautoSliding_Image();
  // ShowAutoSliding would return early if the state were none already; here the arrow fades out in
  // either case.
  engine::Tweens::Kill(arrow);
  engine::UITweens::Fade(arrow, 0, 0.3f);
  mAutoSlidingState = AutoSliding::none;
  TargetFollowing* rig = ccFollowCamera_TargetFollowing();
  // Kills once, before both swings start. They share one id, so a kill inside SwingBack would stop
  // the yawX tween as the yawY one begins.
  engine::Tweens::Kill(kSwingBack);
  SwingBack(rig, &TargetFollowing::yawX);
  SwingBack(rig, &TargetFollowing::yawY);
  mIsScreenTouching = false;
  PlayDelayShowSlideTips();
}

void GameScene::OnPlayerEnterBattery() {
  HideFollower();
  if (mSkillButton) mSkillButton->Hide();
  if (mSecondaryWeapon) mSecondaryWeapon->gameObject()->SetActive(false);
  if (mSightRange) mSightRange->gameObject()->SetActive(false);
  engine::CanvasGroup* sight = ccbatterySight_CanvasGroup();
  engine::Tweens::Kill(sight);
  engine::UITweens::Fade(sight, 1, 0.15f)->SetDelay(0.3f);
  mGameState = GameState::battery;
  // The finger must be lifted and put down again to aim.
  OnTouchScreenEnd();
}

void GameScene::OnPlayerLeaveBattery() {
  ShowFollower();
  if (mSkillButton) mSkillButton->Show();
  if (mSecondaryWeapon) mSecondaryWeapon->gameObject()->SetActive(true);
  if (mSightRange) mSightRange->gameObject()->SetActive(true);
  engine::CanvasGroup* sight = ccbatterySight_CanvasGroup();
  // Also drops a fade-in still in its 0.3 s delay, so the sight can't appear after a quick exit.
  engine::Tweens::Kill(sight);
  engine::UITweens::Fade(sight, 0, 0.15f);
  mGameState = GameState::normal;
  OnTouchScreenEnd();
}

void GameScene::ShowFollower() { SlideFollower(mFollowerOffsetX); }

// Counted from the resting offset, not the present place, so repeated hiding doesn't drift: a rest
// at 2 always hides at -1.
void GameScene::HideFollower() { SlideFollower(mFollowerOffsetX - 3); }

void GameScene::SlideFollower(float x) {
  if (!mFollower || !mFollower->targetFollowing()) return;
  // The slide has the follower as its target, so a show during a hide replaces it and starts from
  // where the follower is.
  engine::Tweens::Kill(mFollower.Get());
  const engine::Ref<TargetFollowing> rig(mFollower->targetFollowing());
  engine::Tweens::To<float>([rig] { return rig ? rig->following.x : 0.0f; },
                            [rig](const float& value) {
                              if (rig) rig->following.x = value;
                            },
                            x, 0.3f)
      ->SetEase(engine::Ease::InOutSine)
      ->SetTarget(mFollower.Get());
}

void GameScene::OnUpdateSightTarget(engine::Vector3 t1, engine::Vector3 t2,
                                    const std::vector<engine::Vector3>* scatterTargets) {
  if (mFollower) {
    mFollower->targetPoint = t1;
    mFollower->targetPoint2 = t2;
    // Null means no scatter targets; clearing keeps the follower from holding the points of an
    // earlier call.
    if (scatterTargets)
      mFollower->scatterTargets = *scatterTargets;
    else
      mFollower->scatterTargets.clear();
  }
  // The secondary weapon aims midway between the two points: x of 0 and 2 gives 1.
  if (mSecondaryWeapon) mSecondaryWeapon->targetPoint = (t1 + t2) * 0.5f;
}

void GameScene::OnFollowerAttack(float nextAttackInterval) {
  if (mSightRange) mSightRange->ExecuteAttack(nextAttackInterval);
}

void GameScene::PlayDelayShowSlideTips() {
  // Cancelling first leaves one pending tip at most and restarts the full wait.
  CancelInvoke("OnDelayShowSlideTips");
  Invoke("OnDelayShowSlideTips", static_cast<float>(Constants().showSlideTipsInterval),
         [this] { OnDelayShowSlideTips(); });
}

void GameScene::StopDelayShowSlideTips() {
  CancelInvoke("OnDelayShowSlideTips");
  // The tip may be showing already, when cancelling the pending call no longer helps.
  if (cctaptostart()->activeSelf()) cctaptostart()->SetActive(false);
}

void GameScene::OnDelayShowSlideTips() { cctaptostart()->SetActive(true); }
