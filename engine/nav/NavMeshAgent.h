#pragma once
// An agent that walks the navigation mesh: a DetourCrowd agent that plans its
// path, steers around other agents and carries its object's transform along
// once a frame (see NavigationServer). An agent is on the mesh while it is
// enabled on an active object and a mesh in use reaches its position; off
// it, it reports no path and does not move.
//
// The authored fields may change at any time; the crowd reads them every frame.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/nav/NavMeshPathStatus.h"

namespace engine {

class NavMeshAgent final : public Behaviour {
 public:
  float speed = 3.5f;          // top speed, units per second
  float angularSpeed = 120;    // turn rate while walking, degrees per second
  float acceleration = 8;      // units per second squared
  float stoppingDistance = 0;  // arrives this far from the path's end
  float radius = 0.5f;
  float height = 2;
  bool updatePosition = true;  // moves the transform to nextPosition
  bool updateRotation = true;  // turns the transform toward where it walks

  // Asks for a path to the point of the mesh nearest target. False, with
  // pathStatus invalid, when the agent is off the mesh or target is far
  // from it. The path is planned in the next frames' crowd updates.
  bool SetDestination(const Vector3& target);
  // The destination last asked for.
  const Vector3& destination() const { return destination_; }

  bool isOnNavMesh() const { return crowdIndex_ >= 0; }
  // True from SetDestination until the agent arrives (or its path fails):
  // arriving clears the path.
  bool hasPath() const { return moving_; }
  // A path was asked for and is still being planned.
  bool pathPending() const;
  // Complete until a path is found that stops short of its destination
  // (partial) or none is found (invalid); invalid while off the mesh.
  NavMeshPathStatus pathStatus() const;
  // The distance along the path to its end: 0 with no path, infinity while
  // it is pending.
  float remainingDistance() const;
  // The simulated position: where the transform is moved when updatePosition is on.
  Vector3 nextPosition() const;
  // The end of the current path (the destination while it is planned).
  const Vector3& pathEndPosition() const { return pathEnd_; }
  Vector3 velocity() const;

  // A stopped agent keeps its path but slows down to stand still.
  bool isStopped() const { return stopped_; }
  void Stop() { stopped_ = true; }
  void Resume() { stopped_ = false; }
  // Moves the agent to the mesh point nearest position, dropping its path;
  // also puts an agent that was off the mesh onto it. False when no mesh
  // is near position.
  bool Warp(const Vector3& position);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavigationServer;

  // How far from the mesh a position may be to be placed or aimed at.
  Vector3 reach() const { return Vector3(height); }
  void ClearPath();

  int crowdIndex_ = -1;
  Vector3 destination_{0, 0, 0};
  Vector3 pathEnd_{0, 0, 0};
  Vector3 written_{0, 0, 0};  // the position last given to or taken from the transform
  NavMeshPathStatus status_ = NavMeshPathStatus::PathComplete;
  bool moving_ = false;
  bool stopped_ = false;
  bool offMeshReported_ = false;
};

}  // namespace engine
