#pragma once
// Base of the components that change the mesh of the graphic on their object
// (shadows, outlines, underlines). The graphic runs every active, enabled
// effect on its object, in component order, each time it rebuilds its mesh.
#include "engine/core/Behaviour.h"
#include "engine/ui/VertexHelper.h"

namespace engine {

class Graphic;

class BaseMeshEffect : public Behaviour {
 public:
  virtual void ModifyMesh(VertexHelper& mesh) = 0;

  // The graphic on this object, or none.
  Graphic* graphic() const;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  BaseMeshEffect() = default;
  // Asks the graphic for a new mesh, after a change of the effect's settings.
  void SetGraphicDirty() const;
};

}  // namespace engine
