/*
 * Keeps one volume for the whole process, clamped when set and put back to 1 by a process reset.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Engine.h"

namespace engine {

float AudioListener::sVolume = 1;
// Initializing this constant is what registers the reset.
const bool AudioListener::kResetRegistered = Engine::AddProcessReset([] { sVolume = 1; });

float AudioListener::volume() { return sVolume; }
void AudioListener::SetVolume(float volume) { sVolume = std::clamp(volume, 0.0f, 1.0f); }

ENGINE_REGISTER_CLASS(AudioListener, Behaviour) {}

}  // namespace engine
