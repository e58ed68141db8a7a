/*
 * Adds a tip line and an optional automatic close to the splash. Display reads both from the
 * format info, and Update runs the countdown until it calls Close.
 */
#include "promo/MoreGameViewSplashFullScreen.h"

#include <cmath>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Time.h"
#include "promo/MoreGameGroup.h"
#include "promo/MoreGameText.h"

void MoreGameViewSplashFullScreen::Display(MoreGameGroup* group) {
  MoreGameView::Display(group);
  BindButtons("Close");
  const MoreGameAdFormatInfo* info = group->adFormatInfo ? &*group->adFormatInfo : nullptr;
  mCloseTipsContent = info && info->closeTips ? *info->closeTips : "";
  // A delay of 0 or less, or no format info, means no countdown: the tip is then shown as it is,
  // without filling in a number.
  mCloseRemainingTime = info ? static_cast<float>(info->autoCloseDelay) : 0;
  mTipsText = FindComponent<engine::Text>("Tips");
  if (mCloseRemainingTime > 0) {
    mStartCountdown = true;
    RefreshCountdown();
  } else if (engine::Text* tips = mTipsText.Get()) {
    tips->SetText(mCloseTipsContent);
  }
}

void MoreGameViewSplashFullScreen::Update() {
  if (!mStartCountdown) return;
  mCloseRemainingTime -= engine::Time::deltaTime();
  if (mCloseRemainingTime < 0) {
    // The countdown is stopped before Close, which destroys this view; no member may be used after
    // that call.
    mStartCountdown = false;
    Close();
  } else {
    RefreshCountdown();
  }
}

void MoreGameViewSplashFullScreen::RefreshCountdown() {
  // Rounding up shows 5 for anything above 4 up to 5 seconds. mShownSeconds starts at -1, which no
  // running countdown gives, so the first call writes the text.
  const int left = static_cast<int>(std::ceil(mCloseRemainingTime));
  // Rewritten only when the whole seconds change.
  if (left == mShownSeconds) return;
  mShownSeconds = left;
  if (engine::Text* tips = mTipsText.Get()) tips->SetText(MoreGameText::Fill(mCloseTipsContent, std::to_string(left)));
}

ENGINE_REGISTER_CLASS(MoreGameViewSplashFullScreen, MoreGameViewSplash) {}
