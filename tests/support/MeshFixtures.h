#pragma once
// Meshes built at run time for tests: a cube with a face per side (normals
// out, each face's UVs 0 to 1 in both sets) and a flat square.
#include <memory>

#include "engine/render/Mesh.h"

namespace testsupport {

std::shared_ptr<engine::Mesh> Cube(float side);
// Facing up at y = 0, centred on the origin, UVs 0 to 1 across it (v along +z).
std::shared_ptr<engine::Mesh> Square(float side);

}  // namespace testsupport
