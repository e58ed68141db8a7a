/*
 * Hands the mesh to AddCopiesBehind with four offsets, one for each pairing of signs of the effect
 * distance.
 */
#include "engine/ui/Outline.h"

#include "engine/core/ClassRegistry.h"

namespace engine {

ENGINE_REGISTER_CLASS(Outline, Shadow) {}

void Outline::ModifyMesh(VertexHelper& mesh) {
  const Vector2 d = effectDistance();
  const Vector2 offsets[4] = {{d.x, d.y}, {d.x, -d.y}, {-d.x, d.y}, {-d.x, -d.y}};
  AddCopiesBehind(mesh, offsets, 4);
}

}  // namespace engine
