#pragma once
// Tweens of a material's named colour and float properties. A material is
// no scene object, so these tweens have no target: set one (the renderer's
// object) with SetTarget for them to stop when it goes. The tween keeps the
// material alive while it runs.
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

class Material;

class MaterialTweens {
 public:
  static TweenPtr Color(std::shared_ptr<Material> material, std::string property, const engine::Color& to,
                        float duration);
  static TweenPtr Float(std::shared_ptr<Material> material, std::string property, float to, float duration);
};

}  // namespace engine
