#include "engine/render/RenderLayer.h"

#include "engine/core/Engine.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"

namespace engine {

void InstallRender(Engine& engine) {
  engine.Install<QualitySettings>();
  engine.Install<RenderSettings>();
}

}  // namespace engine
