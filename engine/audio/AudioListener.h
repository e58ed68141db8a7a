#pragma once
// The ears of the scene, and the global controls of all audio: the master
// volume and the pause of every audio source. Both are process-wide and
// reset with the process state.
#include "engine/core/Behaviour.h"

namespace engine {

class AudioListener final : public Behaviour {
 public:
  // The master volume, 0 to 1.
  static float volume();
  // Clamped to [0, 1]; a value that is not a number counts as 0.
  static void SetVolume(float volume);

  // While paused, no audio source advances: positions, delayed starts and
  // one-shots hold, and playing sources still report playing.
  static bool pause();
  static void SetPause(bool pause);
};

}  // namespace engine
