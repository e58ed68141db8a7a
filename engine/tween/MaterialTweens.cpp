#include "engine/tween/MaterialTweens.h"

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/tween/Tweens.h"

namespace engine {

TweenPtr MaterialTweens::Color(std::shared_ptr<Material> material, std::string property, const engine::Color& to,
                               float duration) {
  if (!material) {
    Log::Error("MaterialTweens::Color: no material to tween");
    return Tweens::Ended();
  }
  return Tweens::To<engine::Color>([material, property] { return material->GetColor(property); },
                                   [material, property](const engine::Color& v) { material->SetColor(property, v); },
                                   to, duration);
}

TweenPtr MaterialTweens::Float(std::shared_ptr<Material> material, std::string property, float to, float duration) {
  if (!material) {
    Log::Error("MaterialTweens::Float: no material to tween");
    return Tweens::Ended();
  }
  return Tweens::To<float>([material, property] { return material->GetFloat(property); },
                           [material, property](const float& v) { material->SetFloat(property, v); }, to, duration);
}

}  // namespace engine
