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
  // tiles carve faster; the builder takes fewer where a tile with its border
  // would pass 255 voxels, and more where a tile would be narrower than its
  // border or the mesh would hold too many tiles.
  int tileSize = 64;

  bool operator==(const NavMeshBuildSettings&) const = default;
};

// Each on its own; the builder fits its voxels and tiles to the agent, so
// that any of these together builds. The radius stays within 40 of the
// finest voxels; a wider one keeps agents off the narrows of a level.
ENGINE_REGISTER_STRUCT(NavMeshBuildSettings) {
  s.Field("agentRadius", &NavMeshBuildSettings::agentRadius, {0.1f, 2, 0.5f});
  // As an agent's may be; each within 254 voxel heights of 0.08, no coarser
  // than the shipped voxels'.
  s.Field("agentHeight", &NavMeshBuildSettings::agentHeight, {0.1f, 20, 2});
  s.Field("agentClimb", &NavMeshBuildSettings::agentClimb, {0, 20, 0.4f});
  s.Field("agentSlope", &NavMeshBuildSettings::agentSlope, {1, 89, 45});
  // The mesh lies within half a voxel above the floor, and a spawn point
  // takes the mesh within 0.1 of its place.
  s.Field("voxelSize", &NavMeshBuildSettings::voxelSize, {0.05f, 0.2f, 0.5f / 3});
  // What fits 255 voxels with the least border, of 4.
  s.Field("tileSize", &NavMeshBuildSettings::tileSize, {8, 247, 64});
}

}  // namespace engine
