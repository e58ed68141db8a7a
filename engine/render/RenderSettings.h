#pragma once
// The scene-wide render settings (fog, skybox) of the current engine. Plain
// data: nothing is drawn from it yet, but level code sets and reads it.
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"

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
  std::string skybox;             // material name; empty: no skybox
};

}  // namespace engine
