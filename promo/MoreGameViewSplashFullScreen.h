#pragma once
// The full-screen splash: the ad's media with a close button, and a
// countdown in "Tips" that closes it when the ad asks for one.
#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "promo/MoreGameViewSplash.h"

class MoreGameViewSplashFullScreen : public MoreGameViewSplash {
 public:
  void Display(MoreGameGroup* group) override;
  void Update() override;

  std::string mCloseTipsContent;
  float mCloseRemainingTime = 0;
  bool mStartCountdown = false;
  engine::Ref<engine::Text> mTipsText;

 private:
  void RefreshCountdown();
  int mShownSeconds = -1;
};
