#pragma once
// Shrinks a full-screen rectangle to the screen's safe area once, when it is
// created; later changes of the safe area are not followed.
#include "engine/core/Behaviour.h"

class ScreenAdapter : public engine::Behaviour {
 public:
  void Awake() override;
};
