#pragma once
// The navigation of one engine: the mesh in use, the DetourCrowd that moves
// every agent on it, and the obstacles that carve it. Once a frame, after
// the timers and routines and before the tweens, it carves what obstacles
// changed, moves agents whose transforms code moved, steps the crowd by the
// scaled frame time and writes the agents' positions and rotations back to
// their transforms. Agents and obstacles join while they are enabled, so
// disabled ones cost nothing; a frame allocates nothing unless an obstacle
// carves or an agent joins.
//
// One mesh is in use at a time. Putting another in use (or none) places
// every agent on it anew and carves the obstacles into it.
#include <memory>
#include <vector>

#include <recastnavigation/DetourCrowd.h>

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/nav/NavMeshCache.h"
#include "engine/nav/NavMeshData.h"

namespace engine {

class NavMeshAgent;
class NavMeshObstacle;

class NavigationServer final : public EngineService {
 public:
  static constexpr ServiceSlot kSlot = ServiceSlot::Navigation;
  static NavigationServer& Current();
  ~NavigationServer() override;

  // The mesh in use, or none.
  NavMeshData* mesh() { return mesh_.get(); }
  // owner: what built the mesh (none for code), so that only it takes the
  // mesh out of use again.
  void SetMesh(std::unique_ptr<NavMeshData> mesh, const Object* owner = nullptr);
  // Takes the mesh out of use when owner put it there.
  void ClearMesh(const Object* owner);
  // The meshes levels built, kept for when they load again.
  NavMeshCache& meshCache() { return meshCache_; }

  void Add(NavMeshAgent* agent);
  void Remove(NavMeshAgent* agent);
  void Add(NavMeshObstacle* obstacle);
  void Remove(NavMeshObstacle* obstacle);

  // The crowd's record of an agent that is on the mesh.
  const dtCrowdAgent* CrowdAgent(const NavMeshAgent& agent) const;
  bool RequestDestination(NavMeshAgent& agent, const Vector3& target);
  bool Warp(NavMeshAgent& agent, const Vector3& position);
  float RemainingDistance(const NavMeshAgent& agent) const;

  void OnSimulate() override;

 private:
  struct CrowdDeleter {
    void operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }
  };
  static constexpr int kFirstCapacity = 64;

  void MakeCrowd(int capacity);
  void Grow();
  void PlaceAll();
  bool Place(NavMeshAgent& agent, const Vector3& position);
  bool AddToCrowd(NavMeshAgent& agent, const Vector3& position);
  void TakeOut(NavMeshAgent& agent);
  void Follow(NavMeshAgent& agent);
  void Apply(NavMeshAgent& agent, float dt);
  void Arrive(NavMeshAgent& agent, const dtCrowdAgent& crowdAgent);
  dtCrowdAgentParams Params(const NavMeshAgent& agent) const;

  NavMeshCache meshCache_;
  std::unique_ptr<NavMeshData> mesh_;
  Handle owner_;
  std::unique_ptr<dtCrowd, CrowdDeleter> crowd_;
  int capacity_ = 0;
  int placed_ = 0;
  std::vector<Ref<NavMeshAgent>> agents_;
  std::vector<Ref<NavMeshObstacle>> obstacles_;
};

}  // namespace engine
