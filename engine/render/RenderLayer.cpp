/*
 * Puts the render layer's four services into an engine; each is a type that code here reaches
 * through Engine::Current().Service, such as RenderSettings::Current().
 */
#include "engine/render/RenderLayer.h"

#include "engine/core/Engine.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexturePool.h"
#include "engine/render/Shader.h"

namespace engine {

void InstallRender(Engine& engine) {
  engine.Install<QualitySettings>();
  engine.Install<RenderSettings>();
  engine.Install<Shader>();
  engine.Install<RenderTexturePool>();
}

}  // namespace engine
