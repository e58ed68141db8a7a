#pragma once
// Builds a navigation mesh from walkable geometry with Recast: the geometry
// is voxelised tile by tile, the walkable voxels become tile cache layers
// (kept, so that obstacles can carve them later), and each layer becomes a
// tile of Detour polygons. Costs time in proportion to the voxels; run it
// when a level loads, never per frame.
#include <memory>
#include <string>
#include <string_view>

#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshGeometry.h"

namespace engine {

class NavMeshBuilder {
 public:
  // Returns none, with an error naming `owner` logged, when the settings are
  // unusable or the geometry holds no surface an agent can stand on.
  static std::unique_ptr<NavMeshData> Build(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings,
                                            std::string_view owner);
  // Why a mesh cannot be built with these settings (a value out of its
  // range); empty when it can.
  static std::string CheckSettings(const NavMeshBuildSettings& settings);
};

}  // namespace engine
