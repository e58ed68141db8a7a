#pragma once
// Tweens of audio sources, with the source as their target.
#include "engine/tween/Tween.h"

namespace engine {

class AudioSource;

class AudioTweens {
 public:
  // The source's volume.
  static TweenPtr Fade(AudioSource* source, float to, float duration);
};

}  // namespace engine
