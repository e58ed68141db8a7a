#pragma once
// The audio listener and the global volume every source is heard at.
#include "engine/core/Behaviour.h"

namespace engine {

class AudioListener : public Behaviour {
 public:
  // 1 by default; clamped to [0, 1].
  static float volume();
  static void SetVolume(float volume);

 private:
  static float sVolume;
  static const bool kResetRegistered;
};

}  // namespace engine
