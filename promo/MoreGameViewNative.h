#pragma once
// The native card: a clickable card with the ad's media, title and
// description, on a node of a host screen or made from its own template.
// A click on the node's own button reports the click and opens the ad.
#include "promo/MoreGameViewGenericity.h"

class MoreGameViewNative : public MoreGameViewGenericity<MoreGameViewNative> {
 public:
  void Display(MoreGameGroup* group) override;
};
