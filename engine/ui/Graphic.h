#pragma once
// Base of everything a canvas draws: a colour, whether it takes pointer
// hits, and its material.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {

class Graphic : public Behaviour {
 public:
  const Color& color() const { return color_; }
  void SetColor(const Color& color) { color_ = color; }
  bool raycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool target) { raycastTarget_ = target; }
  // The material by resource path; empty for the default UI material.
  const std::string& materialName() const { return materialName_; }
  void SetMaterialName(std::string name) { materialName_ = std::move(name); }

 protected:
  Graphic() = default;

 private:
  Color color_{1, 1, 1, 1};
  bool raycastTarget_ = true;
  std::string materialName_;
};

}  // namespace engine
