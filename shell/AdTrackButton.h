#pragma once
// The base of the game's buttons: a button that leads to an ad placement
// reports one impression once it has been enabled for 0.6 s of unscaled
// time (also while the game is paused), again after each enable or re-tag.
#include "data/GameManager.h"
#include "engine/core/Behaviour.h"

class AdTrackButton : public engine::Behaviour {
 public:
  GameManager::eAdsTag adTrack = GameManager::eAdsTag::none;
  // A new button waits a little longer: its first enable restarts it anyway.
  float mDelayTrackAd = 1;
  bool mHasTrackAd = false;

  // Restarts the countdown, so the new tag is reported too.
  void SetAdsTag(GameManager::eAdsTag adsTag);

  void OnEnable() override;
  void Update() override;

 protected:
  AdTrackButton() = default;

 private:
  void RestartCountdown();
};
