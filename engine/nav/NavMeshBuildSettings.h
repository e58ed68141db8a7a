#pragma once
// What a navigation mesh is built for: the agent that walks it and the voxel
// grid the walkable geometry is rasterised on. Finer voxels follow the
// geometry more closely and cost more to build.
#include "engine/core/FieldTraits.h"

namespace engine {

struct NavMeshBuildSettings {
  float agentRadius = 0.5f;
  float agentHeight = 2;
  float agentClimb = 0.4f;  // the highest step an agent walks up
  float agentSlope = 45;    // the steepest walkable slope, in degrees
  // A third of the radius keeps corners within a voxel of where they are;
  // voxels are half as high as they are wide.
  float voxelSize = 0.5f / 3;
  // Voxels along a tile's side. Carving rebuilds whole tiles, so smaller
  // tiles carve faster; a tile with its border must stay under 256 voxels.
  int tileSize = 64;

  bool operator==(const NavMeshBuildSettings&) const = default;
};

// Each length on its own; the builder refuses settings whose lengths do not
// fit its voxels together (see NavMeshBuilder::CheckSettings).
ENGINE_REGISTER_STRUCT(NavMeshBuildSettings) {
  s.Field("agentRadius", &NavMeshBuildSettings::agentRadius, {0.1f, 50, 0.5f});
  s.Field("agentHeight", &NavMeshBuildSettings::agentHeight, {0.1f, 100, 2});
  s.Field("agentClimb", &NavMeshBuildSettings::agentClimb, {0, 100, 0.4f});
  s.Field("agentSlope", &NavMeshBuildSettings::agentSlope, {1, 89, 45});
  s.Field("voxelSize", &NavMeshBuildSettings::voxelSize, {0.05f, 10, 0.5f / 3});
  // Within 255 voxels with the least border, of 4.
  s.Field("tileSize", &NavMeshBuildSettings::tileSize, {8, 247, 64});
}

}  // namespace engine
