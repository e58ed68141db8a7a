/*
 * Passes an agent's calls on to the current NavigationServer, which looks up the matching crowd
 * agent. Enabling the component adds it to the server and disabling removes it. Position and
 * velocity come from the crowd agent while there is one, and otherwise fall back to the transform
 * and to zero. The registration at the end lists the authored fields, with limits for the numeric
 * ones.
 */
#include "engine/nav/NavMeshAgent.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavigationServer.h"

namespace engine {

bool NavMeshAgent::SetDestination(const Vector3& target) {
  return NavigationServer::Current().RequestDestination(*this, target);
}

bool NavMeshAgent::pathPending() const {
  const dtCrowdAgent* agent = NavigationServer::Current().CrowdAgent(*this);
  // The crowd's target state counts only while moving_ is set, so nothing is pending after
  // ClearPath, whatever state the crowd agent is in.
  if (!moving_ || !agent) return false;
  return agent->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
         agent->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         agent->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

NavMeshPathStatus NavMeshAgent::pathStatus() const {
  // Off the mesh the stored status is passed over, as it may describe an earlier path.
  return isOnNavMesh() ? status_ : NavMeshPathStatus::PathInvalid;
}

float NavMeshAgent::remainingDistance() const { return NavigationServer::Current().RemainingDistance(*this); }

Vector3 NavMeshAgent::nextPosition() const {
  const dtCrowdAgent* agent = NavigationServer::Current().CrowdAgent(*this);
  return agent ? Vector3(agent->npos[0], agent->npos[1], agent->npos[2]) : transform()->position();
}

Vector3 NavMeshAgent::velocity() const {
  const dtCrowdAgent* agent = NavigationServer::Current().CrowdAgent(*this);
  return agent ? Vector3(agent->vel[0], agent->vel[1], agent->vel[2]) : Vector3(0);
}

bool NavMeshAgent::Warp(const Vector3& position) { return NavigationServer::Current().Warp(*this, position); }

// Clears the flag alone: destination_, pathEnd_ and status_ keep their last values.
void NavMeshAgent::ClearPath() { moving_ = false; }

void NavMeshAgent::OnEnable() { NavigationServer::Current().Add(this); }

void NavMeshAgent::OnDisable() {
  NavigationServer::Current().Remove(this);
  ClearPath();
}

ENGINE_REGISTER_CLASS(NavMeshAgent, Behaviour) {
  c.Field("speed", &NavMeshAgent::speed, {0, 100, 3.5f});
  c.Field("angularSpeed", &NavMeshAgent::angularSpeed, {0, 3600, 120});
  c.Field("acceleration", &NavMeshAgent::acceleration, {0, 1000, 8});
  c.Field("stoppingDistance", &NavMeshAgent::stoppingDistance, {0, 100});
  // The crowd looks for neighbours over twelve radii, cell by cell of the
  // mesh's agent radius, and for the mesh a height away.
  c.Field("radius", &NavMeshAgent::radius, {0.01f, 5, 0.5f});
  c.Field("height", &NavMeshAgent::height, {0.01f, 20, 2});
  c.Field("updatePosition", &NavMeshAgent::updatePosition);
  c.Field("updateRotation", &NavMeshAgent::updateRotation);
}

}  // namespace engine
