/*
 * Registers the cache and warning services with the engine, then hands it BuildTemplateScene as
 * the maker of its scenes.
 */
#include "engine/assets/AssetsLayer.h"

#include "engine/assets/FieldWarnings.h"
#include "engine/assets/ResourceCache.h"
#include "engine/assets/TemplateScene.h"
#include "engine/core/Engine.h"

namespace engine {

void InstallAssets(Engine& engine) {
  engine.Install<ResourceCache>();
  engine.Install<FieldWarnings>();
  engine.SetSceneBuilder(BuildTemplateScene);
}

}  // namespace engine
