/*
 * Installs PlaybackServer in the engine, the server AudioSource adds itself to.
 */
#include "engine/audio/AudioLayer.h"

#include "engine/audio/PlaybackServer.h"
#include "engine/core/Engine.h"

namespace engine {

void InstallAudio(Engine& engine) { engine.Install<PlaybackServer>(); }

}  // namespace engine
