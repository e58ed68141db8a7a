#include "engine/render/Renderer.h"

#include "engine/core/ClassRegistry.h"

namespace engine {

ENGINE_REGISTER_CLASS(Renderer, Behaviour) { c.Field("sortingOrder", &Renderer::sortingOrder); }
ENGINE_REGISTER_CLASS(MeshRenderer, Renderer) {}
ENGINE_REGISTER_CLASS(MeshFilter, Component) { c.Field("mesh", &MeshFilter::mesh); }
ENGINE_REGISTER_CLASS(SkinnedMeshRenderer, Renderer) {
  c.Field("updateWhenOffscreen", &SkinnedMeshRenderer::updateWhenOffscreen);
}

}  // namespace engine
