#pragma once
// The base of the game's buttons: a button that leads to an ad placement
// reports one impression once it has been enabled for 0.6 s of unscaled
// time (also while the game is paused), again after each enable or re-tag.
#include "engine/core/Behaviour.h"
#include "shell/AdPlacements.h"

class AdTrackButton : public engine::Behaviour {
 public:
  AdsTag adTrack = AdsTag::none;
  // A new button waits a little longer: its first enable restarts it anyway.
  float mDelayTrackAd = 1;
  bool mHasTrackAd = false;

  // Restarts the countdown, so the new tag is reported too.
  void SetAdsTag(AdsTag adsTag);

  void OnEnable() override;
  void Update() override;

 protected:
  AdTrackButton() = default;

 private:
  void RestartCountdown();
};
