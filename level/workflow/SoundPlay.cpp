/*
 * Turns the authored mode and type into one sound call on entry, then completes on the first
 * update without waiting for the sound to end.
 */
#include "level/workflow/SoundPlay.h"

#include "engine/core/ClassRegistry.h"
#include "shell/SampleSound2D.h"

namespace BehaviorWorkflow {

namespace {
constexpr float kMusicFade = 1;  // s, in for the new music and out for the old
}

void SoundPlay::OnEnter() {
  if (soundKey.empty()) return;
  if (playMode == PlayMode::play) {
    if (soundType == SoundType::effect)
      SampleSound2D::PlayEffect(soundKey);
    else
      SampleSound2D::PlayBackground(soundKey, kMusicFade, kMusicFade);
  } else {
    // An effect is stopped by its key; stopping the music does not use the key beyond needing it
    // non-empty.
    if (soundType == SoundType::effect)
      SampleSound2D::StopEffect(soundKey);
    else
      SampleSound2D::StopBackground();
  }
}

ENGINE_REGISTER_CLASS_AS(SoundPlay, Dependency, "BehaviorWorkflow.SoundPlay", BehaviorWorkflow_SoundPlay) {
  c.Field("playMode", &SoundPlay::playMode);
  c.Field("soundType", &SoundPlay::soundType);
  c.Field("soundKey", &SoundPlay::soundKey);
}

}  // namespace BehaviorWorkflow
