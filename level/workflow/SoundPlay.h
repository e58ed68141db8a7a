#pragma once
// Starts or stops a 2D sound effect or the music.
#include <cstdint>
#include <string>

#include "engine/core/EnumTable.h"
#include "level/workflow/Dependency.h"

namespace BehaviorWorkflow {

class SoundPlay : public Dependency {
 public:
  enum class PlayMode : int32_t { play = 0, stop = 1 };
  enum class SoundType : int32_t { effect = 0, background = 1 };

  PlayMode playMode = PlayMode::play;
  SoundType soundType = SoundType::effect;
  std::string soundKey;  // empty: nothing happens, not even a stop of the music

 protected:
  void OnEnter() override;
  bool OnUpdate(float) override { return true; }
};

ENGINE_REGISTER_ENUM(SoundPlay::PlayMode, {{"play", SoundPlay::PlayMode::play}, {"stop", SoundPlay::PlayMode::stop}})
ENGINE_REGISTER_ENUM(SoundPlay::SoundType,
                     {{"effect", SoundPlay::SoundType::effect}, {"background", SoundPlay::SoundType::background}})

}  // namespace BehaviorWorkflow
