#pragma once
// The scene-wide render settings of the current engine: fog, skybox and
// ambient light, which cameras apply when they render (see Rasterizer).
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"

namespace engine {

enum class FogMode { Linear, Exponential, ExponentialSquared };

class RenderSettings final : public EngineService {
 public:
  static constexpr ServiceSlot kSlot = ServiceSlot::RenderSettings;
  static RenderSettings& Current() { return Engine::Current().Service<RenderSettings>(); }

  bool fog = false;
  Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
  FogMode fogMode = FogMode::ExponentialSquared;
  float fogDensity = 0.01f;       // exponential modes
  float fogStartDistance = 0;     // linear mode, along the camera's forward
  float fogEndDistance = 300;     // linear mode
  // Drawn behind everything as its "_Tint" colour (grey by default); none:
  // the camera's background colour.
  std::shared_ptr<const Material> skybox;
  Color ambientLight{0.2f, 0.2f, 0.2f, 1.0f};

  // How much of a surface's colour is left at a camera-space depth (1 near,
  // towards 0 far); 1 with fog off.
  float FogFactor(float depth) const;
};

}  // namespace engine
