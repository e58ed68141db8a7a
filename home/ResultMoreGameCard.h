#pragma once
// The promotion card of the result screens, on their "MoreGameTemplate"
// node: the native ad of the site "Moregame_end" when the promotion client
// has one ready, else the node hides. The card lives as long as its screen;
// when the screen goes, the site fetches its next ad.
#include "engine/core/Behaviour.h"

class ResultMoreGameCard : public engine::Behaviour {
 public:
  static constexpr const char* kSite = "Moregame_end";
  static constexpr const char* kTemplate = "UI/Prefabs/ResultMoreGameCard";

  // Called by the screen's Init, after its reward labels.
  void Show();
};
