#pragma once
// The developer panel's frame-rate overlay: the frames of each half second
// of unscaled time, shown as frames per second on the text of its object.
#include <cstdint>

#include "engine/core/Behaviour.h"

class FrameRateCounter : public engine::Behaviour {
 public:
  void Update() override;

 private:
  int32_t mFrames = 0;
  float mElapsed = 0;
};
