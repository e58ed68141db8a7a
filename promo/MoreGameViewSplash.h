#pragma once
// A promotion that covers the screen until it is closed. The ad's creative
// type picks the layout: full screen (close button, optional countdown) or
// half screen (the host's name and icon, a continue button). One splash of
// either layout is live at a time; it survives scene loads.
#include "promo/MoreGameViewGenericity.h"

class MoreGameViewSplash : public MoreGameViewGenericity<MoreGameViewSplash> {
 public:
  static constexpr const char* kFullScreenTemplate = "Prefabs/MoreGameSplashTemplate";
  static constexpr const char* kHalfScreenTemplate = "Prefabs/MoreGameSplashTemplate2";

  // The layout for the group's creative type, made as a root object; the
  // caller sets onInstanceClosed and calls Display. None when the template is missing.
  static MoreGameViewSplash* Create(MoreGameGroup* group);

  void Awake() override;

 protected:
  MoreGameViewSplash() = default;
  // A click on the media presents the ad; a click on the named button closes.
  void BindButtons(const char* closeButton);
};
