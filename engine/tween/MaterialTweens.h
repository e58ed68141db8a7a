#pragma once
// Tweens of the named colour and float properties of a renderer's own
// material (its first slot, copied from the shared one at the first use, so
// no other renderer changes), with the renderer as their target.
#include <string>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

class Renderer;

class MaterialTweens {
 public:
  static TweenPtr Color(Renderer* renderer, std::string property, const engine::Color& to, float duration);
  static TweenPtr Float(Renderer* renderer, std::string property, float to, float duration);
};

}  // namespace engine
