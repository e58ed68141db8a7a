#include "engine/audio/AudioListener.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/Engine.h"

namespace engine {
namespace {

struct GlobalAudio {
  float volume = 1;
  bool pause = false;
};

GlobalAudio& Global() {
  static GlobalAudio global;
  return global;
}

[[maybe_unused]] const bool kReset = Engine::AddProcessReset([] { Global() = GlobalAudio{}; });

}  // namespace

float AudioListener::volume() { return Global().volume; }

void AudioListener::SetVolume(float volume) { Global().volume = volume > 1 ? 1 : (volume >= 0 ? volume : 0); }

bool AudioListener::pause() { return Global().pause; }

void AudioListener::SetPause(bool pause) { Global().pause = pause; }

ENGINE_REGISTER_CLASS(AudioListener, Behaviour) {}

}  // namespace engine
