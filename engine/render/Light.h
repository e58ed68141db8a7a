#pragma once
// A directional light: shines along its transform's forward. Cameras light
// what they render with the first enabled one (see Rasterizer).
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {

class Light final : public Behaviour {
 public:
  Color color{1, 1, 1, 1};
  float intensity = 1;

  // The first enabled light on an active object of the loaded scenes
  // (hierarchy order), or none.
  static Light* main();
};

}  // namespace engine
