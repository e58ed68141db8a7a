/*
 * Builds tweens of one named colour or float property, asking the renderer for its material again
 * at each read and write.
 */
#include "engine/tween/MaterialTweens.h"

#include "engine/render/Renderer.h"
#include "engine/tween/TargetTween.h"

namespace engine {

// A renderer without a material slot reads white and 0 and keeps nothing.
TweenPtr MaterialTweens::Color(Renderer* renderer, std::string property, const engine::Color& to, float duration) {
  // The type is spelled engine::Color because plain Color names this method here. Each accessor
  // keeps its own copy of the property name, since writes happen after this call has returned.
  return TargetTween<engine::Color>(
      renderer, "MaterialColor",
      [property](Renderer& r) {
        const Material* m = r.material();
        return m ? m->GetColor(property) : engine::Color(1);
      },
      [property](Renderer& r, const engine::Color& v) {
        if (Material* m = r.material()) m->SetColor(property, v);
      },
      to, duration);
}

TweenPtr MaterialTweens::Float(Renderer* renderer, std::string property, float to, float duration) {
  return TargetTween<float>(
      renderer, "MaterialFloat",
      [property](Renderer& r) {
        const Material* m = r.material();
        return m ? m->GetFloat(property) : 0.0f;
      },
      [property](Renderer& r, const float& v) {
        if (Material* m = r.material()) m->SetFloat(property, v);
      },
      to, duration);
}

}  // namespace engine
