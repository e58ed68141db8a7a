/*
 * Holds the navigation mesh in use and a Detour crowd that moves the registered agents over it. In
 * a simulation step obstacles carve, touched tiles are rebuilt, agents' settings and outside moves
 * go to the crowd, the crowd advances, and its results are written back to the agents. An agent's
 * crowdIndex_ is its slot in the crowd, -1 for none, and placed_ counts the slots taken. Slots and
 * carves belong to one mesh, so a new mesh means a new crowd and placing the agents again.
 */
#include "engine/nav/NavigationServer.h"

#include <recastnavigation/DetourCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"

namespace engine {

namespace {

// DetourCrowd slows an agent down as it nears its goal and would creep on
// forever; within this distance it has arrived.
constexpr float kArrivalDistance = 0.1f;
// A transform further than this from where the crowd last put it was moved by code.
constexpr float kMovedByCode = 1e-3f;
// The longest list of corners RemainingDistance asks for; PathLength covers what lies beyond with
// a straight line.
constexpr int kMaxCorners = 32;

Vector3 ToVector(const float* v) { return Vector3(v[0], v[1], v[2]); }

template <typename T>
void Erase(std::vector<Ref<T>>& list, T* item) {
  // Entries are matched by handle and the first match goes; an item that is not listed changes
  // nothing.
  auto it = std::find_if(list.begin(), list.end(), [item](const Ref<T>& r) { return r.handle() == item->handle(); });
  if (it != list.end()) list.erase(it);
}

// The length of the agent's path through corners (at most count of them)
// to its end.
float PathLength(const float* from, const float* corners, const unsigned char* flags, int count, const float* end) {
  float length = 0;
  for (int i = 0; i < count; ++i) {
    length += dtVdist(from, corners + 3 * i);
    from = corners + 3 * i;
  }
  // The corners may stop short of the end, so a straight leg closes the gap and the result is then
  // a lower bound. From 0 along a line, with corners at 3 and 5 and the end at 9, it is 3 + 2 + 4
  // = 9.
  if (count == 0 || !(flags[count - 1] & DT_STRAIGHTPATH_END)) length += dtVdist(from, end);
  return length;
}

}  // namespace

NavigationServer& NavigationServer::Current() { return Engine::Current().Service<NavigationServer>(); }

NavigationServer::~NavigationServer() = default;

void NavigationServer::SetMesh(std::unique_ptr<NavMeshData> mesh, const Object* owner) {
  // What was carved and placed belongs to the old mesh and goes with it.
  for (const auto& ref : obstacles_)
    if (NavMeshObstacle* obstacle = ref.Get()) obstacle->carved_ = 0;
  for (const auto& ref : agents_)
    if (NavMeshAgent* agent = ref.Get()) agent->crowdIndex_ = -1;
  // The crowd was made on the old mesh, so it is freed before the assignment to mesh_ below
  // destroys that mesh.
  crowd_.reset();
  placed_ = 0;
  mesh_ = std::move(mesh);
  owner_ = owner ? owner->handle() : Handle{};
  if (!mesh_) return;
  // A capacity reached on an earlier mesh carries over, which saves growing step by step again.
  MakeCrowd(std::max(capacity_, kFirstCapacity));
  PlaceAll();
}

void NavigationServer::ClearMesh(const Object* owner) {
  // A null owner matches a mesh that was set without one, as both give an empty Handle.
  if (mesh_ && (owner ? owner->handle() : Handle{}) == owner_) SetMesh(nullptr);
}

// Needs mesh_, and callers must have set the agents' crowdIndex_ to -1, since their slots vanish
// with the old crowd. When init fails crowd_ stays null, and no agent can be placed.
void NavigationServer::MakeCrowd(int capacity) {
  crowd_.reset(dtAllocCrowd());
  capacity_ = capacity;
  placed_ = 0;
  if (!crowd_->init(capacity, mesh_->settings().agentRadius * 2, mesh_->navMesh())) {
    Log::Error("no crowd of {} agents could be made on the navigation mesh", capacity);
    crowd_.reset();
  }
}

// A crowd's size is fixed at init, so a full one of 10 is replaced by one of 20. Positions are
// copied out first because MakeCrowd frees the old crowd. AddToCrowd then counts placed_ up from 0
// and requests the destinations of moving agents again.
void NavigationServer::Grow() {
  struct Kept {
    NavMeshAgent* agent;
    Vector3 position;
  };
  std::vector<Kept> kept;
  for (const auto& ref : agents_) {
    NavMeshAgent* agent = ref.Get();
    if (!agent || agent->crowdIndex_ < 0) continue;
    kept.push_back({agent, ToVector(crowd_->getAgent(agent->crowdIndex_)->npos)});
    agent->crowdIndex_ = -1;
  }
  MakeCrowd(capacity_ * 2);
  for (const Kept& k : kept) AddToCrowd(*k.agent, k.position);
}

void NavigationServer::PlaceAll() {
  for (const auto& ref : agents_)
    if (NavMeshAgent* agent = ref.Get()) Place(*agent, agent->transform()->position());
}

bool NavigationServer::Place(NavMeshAgent& agent, const Vector3& position) {
  dtPolyRef ref = 0;
  Vector3 nearest;
  if (!crowd_ || !mesh_->FindNearest(position, agent.reach(), NavMesh::AllAreas, ref, nearest)) {
    Log::Warning("'{}' is too far from the navigation mesh to walk on it", agent.name());
    agent.ClearPath();
    return false;
  }
  if (placed_ == capacity_) Grow();
  // Grow leaves crowd_ null when the larger crowd cannot be made, hence the second test.
  return crowd_ && AddToCrowd(agent, nearest);
}

bool NavigationServer::AddToCrowd(NavMeshAgent& agent, const Vector3& position) {
  const dtCrowdAgentParams params = Params(agent);
  const int index = crowd_->addAgent(&position.x, &params);
  if (index < 0) return false;
  agent.crowdIndex_ = index;
  agent.offMeshReported_ = false;
  agent.pathEnd_ = position;
  ++placed_;
  if (agent.updatePosition) agent.transform()->SetPosition(position);
  // Follow compares the transform with written_, so the snap onto the mesh must be recorded here
  // or it would pass for a move by code.
  agent.written_ = position;
  // A moving agent takes its journey along into a new slot. This comes after crowdIndex_ is set,
  // as RequestDestination refuses an agent without one.
  if (agent.moving_) RequestDestination(agent, agent.destination_);
  return true;
}

// Leaves moving_ and destination_ alone, so that placing the agent again resumes its journey. Does
// nothing for an agent without a slot.
void NavigationServer::TakeOut(NavMeshAgent& agent) {
  if (agent.crowdIndex_ < 0) return;
  if (crowd_) crowd_->removeAgent(agent.crowdIndex_);
  agent.crowdIndex_ = -1;
  --placed_;
}

void NavigationServer::Add(NavMeshAgent* agent) {
  agents_.push_back(agent);
  // Without a mesh the agent waits in the list until SetMesh places it.
  if (mesh_) Place(*agent, agent->transform()->position());
}

void NavigationServer::Remove(NavMeshAgent* agent) {
  TakeOut(*agent);
  Erase(agents_, agent);
}

// Nothing is carved yet; the next OnSimulate does that.
void NavigationServer::Add(NavMeshObstacle* obstacle) { obstacles_.push_back(obstacle); }

// The floor comes back at once: the mesh rebuilds its tiles before it is
// next read, so an object that swaps its obstacle for its agent is placed
// where it stands, not at the edge of its own carve. Obstacles that go away
// before anything reads the mesh share their rebuilds.
void NavigationServer::Remove(NavMeshObstacle* obstacle) {
  if (mesh_ && obstacle->carved_) obstacle->Uncarve(*mesh_);
  Erase(obstacles_, obstacle);
}

const dtCrowdAgent* NavigationServer::CrowdAgent(const NavMeshAgent& agent) const {
  return agent.crowdIndex_ >= 0 && crowd_ ? crowd_->getAgent(agent.crowdIndex_) : nullptr;
}

// destination_ keeps the point asked for and pathEnd_ the mesh point nearest to it, so a later
// request on another mesh searches from the original. True means the request went to the crowd,
// not that a path exists: the search runs in its updates and Arrive reads the outcome.
bool NavigationServer::RequestDestination(NavMeshAgent& agent, const Vector3& target) {
  agent.destination_ = target;
  dtPolyRef ref = 0;
  Vector3 nearest;
  if (agent.crowdIndex_ < 0) {
    if (!agent.offMeshReported_)
      Log::Error("'{}' is not on a navigation mesh and has no path to its destination", agent.name());
    agent.offMeshReported_ = true;
    agent.ClearPath();
    return false;
  }
  if (!mesh_->FindNearest(target, agent.reach(), NavMesh::AllAreas, ref, nearest)) {
    // The previous target is dropped as well, or the crowd would keep walking the agent towards
    // it.
    crowd_->resetMoveTarget(agent.crowdIndex_);
    agent.ClearPath();
    agent.status_ = NavMeshPathStatus::PathInvalid;
    return false;
  }
  crowd_->requestMoveTarget(agent.crowdIndex_, ref, &nearest.x);
  agent.moving_ = true;
  agent.pathEnd_ = nearest;
  return true;
}

bool NavigationServer::Warp(NavMeshAgent& agent, const Vector3& position) {
  dtPolyRef ref = 0;
  Vector3 nearest;
  if (!mesh_ || !crowd_ || !agent.isActiveAndEnabled() ||
      !mesh_->FindNearest(position, agent.reach(), NavMesh::AllAreas, ref, nearest))
    return false;
  // The new place was found before this point, so a failed lookup leaves the agent in its slot
  // with its path intact.
  TakeOut(agent);
  agent.ClearPath();
  // Taking the agent out freed its slot, so growth can be needed here just for an agent that had
  // none.
  if (placed_ == capacity_) Grow();
  return AddToCrowd(agent, nearest);
}

float NavigationServer::RemainingDistance(const NavMeshAgent& agent) const {
  const dtCrowdAgent* a = CrowdAgent(agent);
  if (!a || !agent.moving_) return 0;
  // The path is still being searched for. Infinity keeps a caller that waits for a small distance
  // from taking this for arrival.
  if (a->targetState != DT_CROWDAGENT_TARGET_VALID) return INFINITY;
  float corners[kMaxCorners * 3];
  unsigned char flags[kMaxCorners];
  dtPolyRef polys[kMaxCorners];
  int count = 0;
  // The crowd keeps just the next few corners, so the whole corridor is straightened here to
  // measure it.
  mesh_->query()->findStraightPath(a->npos, a->corridor.getTarget(), a->corridor.getPath(), a->corridor.getPathCount(),
                                   corners, flags, polys, &count, kMaxCorners);
  return PathLength(a->npos, corners, flags, count, a->corridor.getTarget());
}

dtCrowdAgentParams NavigationServer::Params(const NavMeshAgent& agent) const {
  dtCrowdAgentParams p{};
  // Fields set by code may be anything; DetourCrowd needs sizes above 0.
  p.radius = std::max(agent.radius, 0.01f);
  p.height = std::max(agent.height, 0.01f);
  p.maxAcceleration = std::max(agent.acceleration, 0.0f);
  // A stopped agent keeps its slot and target and is held by a top speed of 0.
  p.maxSpeed = agent.stopped_ ? 0 : std::max(agent.speed, 0.0f);
  // Both ranges scale with the agent: a radius of 0.5 gives 6 and 15.
  p.collisionQueryRange = p.radius * 12;
  p.pathOptimizationRange = p.radius * 30;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                  DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
  p.separationWeight = 2;
  return p;
}

void NavigationServer::Follow(NavMeshAgent& agent) {
  const dtCrowdAgentParams params = Params(agent);
  crowd_->updateAgentParameters(agent.crowdIndex_, &params);
  // With updatePosition off the transform is not driven from here, so its distance from the
  // crowd's position tells nothing.
  if (!agent.updatePosition) return;
  const Vector3 position = agent.transform()->position();
  if (glm::distance(position, agent.written_) <= kMovedByCode) return;
  // Code moved the object: the agent goes with it and keeps its destination.
  TakeOut(agent);
  Place(agent, position);
}

void NavigationServer::Arrive(NavMeshAgent& agent, const dtCrowdAgent& a) {
  switch (a.targetState) {
    case DT_CROWDAGENT_TARGET_VALID:
      agent.status_ = a.partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
      // Read back from the corridor because a partial path ends short of the point requested.
      agent.pathEnd_ = ToVector(a.corridor.getTarget());
      break;
    case DT_CROWDAGENT_TARGET_FAILED:
    case DT_CROWDAGENT_TARGET_NONE:
      // No path was found, or a carve took the destination's polygon away.
      if (agent.moving_) {
        agent.status_ = NavMeshPathStatus::PathInvalid;
        agent.ClearPath();
      }
      return;
    default:
      return;
  }
  if (!agent.moving_) return;
  // Arrival is judged once the last known corner is the path's end. Before that the straight leg
  // in PathLength could cut across a bend and make the rest look too short.
  const bool nearEnd = a.ncorners == 0 || (a.cornerFlags[a.ncorners - 1] & DT_STRAIGHTPATH_END);
  if (!nearEnd) return;
  const float left = PathLength(a.npos, a.cornerVerts, a.cornerFlags, a.ncorners, a.corridor.getTarget());
  // A stoppingDistance of 0 still stops within 0.1, while 2 stops the agent 2 short of the end.
  if (left > std::max(agent.stoppingDistance, kArrivalDistance)) return;
  crowd_->resetMoveTarget(agent.crowdIndex_);
  agent.ClearPath();
}

void NavigationServer::Apply(NavMeshAgent& agent, float dt) {
  const dtCrowdAgent& a = *crowd_->getAgent(agent.crowdIndex_);
  Arrive(agent, a);
  Transform* t = agent.transform();
  if (agent.updatePosition) {
    agent.written_ = ToVector(a.npos);
    t->SetPosition(agent.written_);
  }
  const Vector3 heading(a.vel[0], 0, a.vel[2]);
  // Below a speed of 0.01 the agent keeps its facing: such a heading is mostly noise, and one of
  // zero length cannot be normalised.
  if (!agent.updateRotation || glm::dot(heading, heading) < 1e-4f) return;
  const Quaternion current = t->rotation();
  const Quaternion wanted = LookRotation(glm::normalize(heading));
  const float angle = AngleBetween(current, wanted);
  const float step = std::max(agent.angularSpeed, 0.0f) * dt;
  // Turns by at most step: at an angularSpeed of 120 and a dt of 0.02 that is 2.4, so a turn of 90
  // covers 2.4 / 90 of the way. Equal rotations take the first branch, which avoids dividing by 0.
  t->SetRotation(angle <= step ? wanted : glm::slerp(current, wanted, step / angle));
}

void NavigationServer::OnSimulate() {
  if (!mesh_) return;
  const float now = Time::time();
  for (const auto& ref : obstacles_)
    if (NavMeshObstacle* obstacle = ref.Get()) obstacle->Carve(*mesh_, now);
  // Comes after the carving and before the crowd moves, so that agents walk on the mesh as it now
  // is.
  mesh_->UpdateTiles();
  const float dt = Time::deltaTime();
  // With a dt of 0, as when time is paused, obstacles still carve but agents stay put.
  if (!crowd_ || dt <= 0) return;
  for (const auto& ref : agents_)
    if (NavMeshAgent* agent = ref.Get(); agent && agent->crowdIndex_ >= 0) Follow(*agent);
  // Follow may have left an agent without a slot, which is why the loop after this update tests
  // crowdIndex_ again.
  crowd_->update(dt, nullptr);
  for (const auto& ref : agents_)
    if (NavMeshAgent* agent = ref.Get(); agent && agent->crowdIndex_ >= 0) Apply(*agent, dt);
}

}  // namespace engine
