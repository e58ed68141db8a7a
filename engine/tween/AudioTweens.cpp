/*
 * Builds a float tween that reads and writes a source's volume, leaving the null check and target
 * to TargetTween.
 */
#include "engine/tween/AudioTweens.h"

#include "engine/audio/AudioSource.h"
#include "engine/tween/TargetTween.h"

namespace engine {

TweenPtr AudioTweens::Fade(AudioSource* source, float to, float duration) {
  return TargetTween<float>(
      source, "Fade", [](const AudioSource& s) { return s.volume; },
      [](AudioSource& s, const float& v) { s.volume = v; }, to, duration);
}

}  // namespace engine
