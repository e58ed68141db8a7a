/*
 * Measures the vertices already in a text's mesh and appends one flat quad beneath them.
 */
#include "shell/VistaUnderLine.h"

#include <algorithm>
#include <array>

#include "engine/core/ClassRegistry.h"
#include "engine/ui/Graphic.h"

void VistaUnderLine::ModifyMesh(engine::VertexHelper& mesh) {
  const engine::Graphic* text = graphic();
  if (!text || mesh.currentVertCount() == 0) return;
  const auto& vertices = mesh.vertices();
  // Starting from the first vertex rather than from zero keeps the bounds right when the whole
  // text lies on one side of the origin.
  float minX = vertices[0].position.x, maxX = minX, minY = vertices[0].position.y;
  for (const engine::UIVertex& v : vertices) {
    minX = std::min(minX, v.position.x);
    maxX = std::max(maxX, v.position.x);
    minY = std::min(minY, v.position.y);
  }
  const engine::Color color = text->color();
  auto corner = [&](float x, float y) { return engine::UIVertex{{x, y, 0}, color, {0, 0}}; };
  // With the lowest vertex at y = -10, the quad runs from -12 down to -14.
  mesh.AddUIVertexQuad(std::array<engine::UIVertex, 4>{corner(minX, minY - 2), corner(maxX, minY - 2),
                                                       corner(maxX, minY - 4), corner(minX, minY - 4)});
}

ENGINE_REGISTER_CLASS(VistaUnderLine, engine::BaseMeshEffect) {}
