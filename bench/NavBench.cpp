// Crowd updates through the engine (agents as components, moved in the
// frame) against raw DetourCrowd updates of the same agents on a mesh built
// from the same level, interleaved frame by frame so both see the same
// machine. The benchmark's own time is the engine's frame, raw DetourCrowd's
// update the reference ("raw_us").
#include <benchmark/benchmark.h>
#include <recastnavigation/DetourCrowd.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/AllLayers.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavigationServer.h"

namespace {

using engine::Vector3;
constexpr float kDt = 1.0f / 60;
// Destinations swap this often, so that agents keep walking however long
// the benchmark runs.
constexpr int kFramesPerLeg = 600;

// A 100 by 100 floor with a pillar every 10 units.
engine::NavMeshGeometry Level() {
  engine::NavMeshGeometry level;
  level.AppendBox({0, -0.1f, 0}, {100, 0.2f, 100}, engine::Matrix4(1));
  for (int x = -40; x <= 40; x += 10)
    for (int z = -40; z <= 40; z += 10) level.AppendBox({float(x), 1.5f, float(z)}, {2, 3, 2}, engine::Matrix4(1));
  return level;
}

// Agent i starts on a spread of the level and walks to the point opposite.
Vector3 Start(int i, int count) {
  const int side = static_cast<int>(std::ceil(std::sqrt(float(count))));
  const float step = 80.0f / side;
  return {-40 + step * (i % side) + step / 2, 0, -40 + step * (i / side) + step / 2};
}
Vector3 Goal(int i, int count, int leg) {
  const Vector3 s = Start(i, count);
  return leg % 2 ? s : Vector3(-s.x, 0, -s.z);
}

// The crowd parameters the engine gives an agent of these fields.
dtCrowdAgentParams ParamsOf(const engine::NavMeshAgent& defaults) {
  dtCrowdAgentParams p{};
  p.radius = defaults.radius;
  p.height = defaults.height;
  p.maxAcceleration = defaults.acceleration;
  p.maxSpeed = defaults.speed;
  p.collisionQueryRange = p.radius * 12;
  p.pathOptimizationRange = p.radius * 30;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                  DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
  p.separationWeight = 2;
  return p;
}

struct EngineCrowd {
  explicit EngineCrowd(const engine::NavMeshGeometry& level, int count) : count(count) {
    engine::NavigationServer::Current().SetMesh(engine::NavMeshBuilder::Build(level, {}, "bench level"));
    for (int i = 0; i < count; ++i) {
      engine::GameObject* object = engine::GameObject::Create("agent");
      object->transform()->SetPosition(Start(i, count));
      agents.push_back(object->AddComponent<engine::NavMeshAgent>());
    }
    Retarget(0);
  }
  void Retarget(int leg) {
    for (int i = 0; i < count; ++i) agents[i]->SetDestination(Goal(i, count, leg));
  }
  int count;
  std::vector<engine::NavMeshAgent*> agents;
};

struct RawCrowd {
  RawCrowd(const engine::NavMeshGeometry& level, int count, const engine::NavMeshAgent& like)
      : count(count), mesh(engine::NavMeshBuilder::Build(level, {}, "bench level")), crowd(dtAllocCrowd()) {
    crowd->init(count, mesh->settings().agentRadius * 2, mesh->navMesh());
    const dtCrowdAgentParams params = ParamsOf(like);
    for (int i = 0; i < count; ++i) {
      dtPolyRef ref = 0;
      Vector3 at;
      mesh->FindNearest(Start(i, count), Vector3(params.height), engine::NavMesh::AllAreas, ref, at);
      crowd->addAgent(&at.x, &params);
    }
    Retarget(0);
  }
  ~RawCrowd() { dtFreeCrowd(crowd); }
  void Retarget(int leg) {
    for (int i = 0; i < count; ++i) {
      dtPolyRef ref = 0;
      Vector3 at;
      mesh->FindNearest(Goal(i, count, leg), Vector3(2), engine::NavMesh::AllAreas, ref, at);
      crowd->requestMoveTarget(i, ref, &at.x);
    }
  }
  int count;
  std::unique_ptr<engine::NavMeshData> mesh;
  dtCrowd* crowd;
};

void BM_NavCrowdUpdate(benchmark::State& state) {
  engine::Log::SetEchoToStderr(false);
  engine::Engine::ResetProcessState();
  engine::Engine e;
  engine::InstallAllLayers(e);
  const engine::NavMeshGeometry level = Level();
  const int count = static_cast<int>(state.range(0));
  EngineCrowd ours(level, count);
  RawCrowd raw(level, count, *ours.agents[0]);
  using Clock = std::chrono::steady_clock;
  Clock::duration rawTime{};
  int frame = 0;
  for (auto _ : state) {
    if (++frame % kFramesPerLeg == 0) {
      ours.Retarget(frame / kFramesPerLeg);
      raw.Retarget(frame / kFramesPerLeg);
    }
    const auto t0 = Clock::now();
    e.Step(kDt);
    const auto t1 = Clock::now();
    raw.crowd->update(kDt, nullptr);
    const auto t2 = Clock::now();
    rawTime += t2 - t1;
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
  const double frames = static_cast<double>(state.iterations());
  state.counters["raw_us"] = std::chrono::duration<double, std::micro>(rawTime).count() / frames;
}
BENCHMARK(BM_NavCrowdUpdate)->Arg(10)->Arg(100)->Arg(1000)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
