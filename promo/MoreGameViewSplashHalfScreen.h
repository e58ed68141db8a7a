#pragma once
// The half-screen splash: the ad's media with its title and tip, the host
// application's name and icon, and a continue button.
#include "promo/MoreGameViewSplash.h"

class MoreGameViewSplashHalfScreen : public MoreGameViewSplash {
 public:
  void Display(MoreGameGroup* group) override;
};
