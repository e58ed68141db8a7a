/*
 * Counts down from 0.6 s in Update and then reports the tag once; enabling or re-tagging starts
 * the count afresh.
 */
#include "shell/AdTrackButton.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/Time.h"

namespace {
constexpr float kImpressionDelay = 0.6f;
}

void AdTrackButton::SetAdsTag(AdsTag adsTag) {
  adTrack = adsTag;
  RestartCountdown();
}

void AdTrackButton::OnEnable() { RestartCountdown(); }

void AdTrackButton::Update() {
  if (mHasTrackAd) return;
  mDelayTrackAd -= engine::Time::unscaledDeltaTime();
  if (mDelayTrackAd >= 0) return;
  // Set before the tag test, so an untagged button also stops counting until the next restart.
  mHasTrackAd = true;
  if (adTrack == AdsTag::none) return;
  AdPlacements::ButtonShown(adTrack);
}

void AdTrackButton::RestartCountdown() {
  mDelayTrackAd = kImpressionDelay;
  mHasTrackAd = false;
}

ENGINE_REGISTER_CLASS(AdTrackButton, engine::Behaviour) { c.Field("adTrack", &AdTrackButton::adTrack); }
