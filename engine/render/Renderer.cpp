#include "engine/render/Renderer.h"

#include "engine/core/ClassRegistry.h"

namespace engine {

std::shared_ptr<const Material> Renderer::sharedMaterial() const {
  return sharedMaterials.empty() ? nullptr : sharedMaterials.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<const Material> material) {
  if (sharedMaterials.empty())
    sharedMaterials.push_back(std::move(material));
  else
    sharedMaterials.front() = std::move(material);
}

Material* Renderer::MaterialInstance(size_t slot) {
  if (slot >= sharedMaterials.size() || !sharedMaterials[slot]) return nullptr;
  if (instances_.size() < sharedMaterials.size()) instances_.resize(sharedMaterials.size());
  std::shared_ptr<Material>& instance = instances_[slot];
  // A slot set anew since the copy was made gets a copy of its new material.
  if (!instance || instance != sharedMaterials[slot]) {
    instance = std::make_shared<Material>(*sharedMaterials[slot]);
    sharedMaterials[slot] = instance;
  }
  return instance.get();
}

ENGINE_REGISTER_CLASS(Renderer, Behaviour) {
  c.Field("materials", &Renderer::sharedMaterials);
  c.Field("sortingOrder", &Renderer::sortingOrder);
}
ENGINE_REGISTER_CLASS(MeshRenderer, Renderer) {}
ENGINE_REGISTER_CLASS(MeshFilter, Component) { c.Field("mesh", &MeshFilter::mesh); }
ENGINE_REGISTER_CLASS(SkinnedMeshRenderer, Renderer) {
  c.Field("updateWhenOffscreen", &SkinnedMeshRenderer::updateWhenOffscreen);
}

}  // namespace engine
