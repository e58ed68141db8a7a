/*
 * Marks the vertices of the graphic on the same object dirty when an effect is switched on or off,
 * so the next mesh is built with or without it.
 */
#include "engine/ui/BaseMeshEffect.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"

namespace engine {

ENGINE_REGISTER_CLASS(BaseMeshEffect, Behaviour) {}

Graphic* BaseMeshEffect::graphic() const { return GetComponent<Graphic>(); }

void BaseMeshEffect::SetGraphicDirty() const {
  if (Graphic* g = graphic()) g->SetVerticesDirty();
}

void BaseMeshEffect::OnEnable() { SetGraphicDirty(); }
void BaseMeshEffect::OnDisable() { SetGraphicDirty(); }

}  // namespace engine
