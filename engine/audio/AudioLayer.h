#pragma once
// Installs the audio layer: playback of audio sources and video players
// (step 9).
namespace engine {

class Engine;

void InstallAudio(Engine& engine);

}  // namespace engine
