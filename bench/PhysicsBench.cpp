// Ray casts and sphere overlaps among 1000 colliders through the engine,
// against the same calls made on raw Bullet over the same scene. Each
// benchmark times both sides in the same iterations; its own time is the
// engine's, raw Bullet's is the reference ("raw_us").
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "engine/AllLayers.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"

namespace {

using engine::Vector3;
using Clock = std::chrono::steady_clock;

constexpr int kColliders = 1000;
constexpr int kQueries = 1000;
constexpr float kRayLength = 50;
constexpr float kOverlapRadius = 2;

// One collider as drawn from the random generator. Both worlds are built from the same list of
// these, which keeps their geometry equal.
struct Placed {
  Vector3 position;
  Vector3 size;  // box size, or x = sphere radius
  bool sphere;
};

// The same colliders, once as engine components and once in a plain Bullet
// collision world with the same broadphase.
class Scene {
 public:
  Scene() {
    engine::Log::SetEchoToStderr(false);
    engine::Engine::ResetProcessState();
    engine_ = std::make_unique<engine::Engine>();
    engine::InstallAllLayers(*engine_);
    // A fixed seed gives every Scene the same colliders and rays, so both benchmarks, and repeated
    // runs of either, query the same layout.
    engine::Random::Seed(7);
    for (int i = 0; i < kColliders; ++i) {
      const Vector3 at(engine::Random::Range(-50.0f, 50.0f), engine::Random::Range(0.0f, 10.0f),
                       engine::Random::Range(-50.0f, 50.0f));
      // Odd indices become spheres and even ones boxes, 500 of each.
      const bool sphere = i % 2 == 1;
      const Vector3 size(engine::Random::Range(0.5f, 2.0f), engine::Random::Range(0.5f, 2.0f),
                         engine::Random::Range(0.5f, 2.0f));
      placed_.push_back({at, size, sphere});
    }
    for (int i = 0; i < kQueries; ++i) {
      origins_.emplace_back(engine::Random::Range(-50.0f, 50.0f), engine::Random::Range(0.0f, 10.0f),
                            engine::Random::Range(-50.0f, 50.0f));
      Vector3 d(engine::Random::Range(-1.0f, 1.0f), engine::Random::Range(-0.2f, 0.2f),
                engine::Random::Range(-1.0f, 1.0f));
      // A zero vector cannot be normalised, so that draw falls back to a fixed direction. The
      // others get length 1, which lets the raw ray's end be found by multiplying with the ray
      // length.
      directions_.push_back(glm::length(d) > 0 ? glm::normalize(d) : engine::kForward);
    }
    // Both builders read placed_, and the engine one also casts the first stored ray, so they come
    // after the two loops.
    BuildEngineScene();
    BuildRawScene();
  }

  ~Scene() {
    // Bullet's world keeps plain pointers to its objects and visits them in its own destructor.
    // rawObjects_ is declared after raw_ and so is destroyed before it; without this loop the
    // world would reach freed objects.
    for (auto& object : rawObjects_) raw_->removeCollisionObject(object.get());
  }

  const std::vector<Vector3>& origins() const { return origins_; }
  const std::vector<Vector3>& directions() const { return directions_; }
  btCollisionWorld& raw() { return *raw_; }

 private:
  void BuildEngineScene() {
    for (const Placed& p : placed_) {
      engine::GameObject* object = engine::GameObject::Create("collider");
      object->transform()->SetPosition(p.position);
      if (p.sphere)
        object->AddComponent<engine::SphereCollider>()->SetRadius(p.size.x);
      else
        object->AddComponent<engine::BoxCollider>()->SetSize(p.size);
    }
    engine::Physics::Raycast(engine::Ray(origins_[0], directions_[0]));  // the first query builds the world
  }

  void BuildRawScene() {
    configuration_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(configuration_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    raw_ = std::make_unique<btCollisionWorld>(dispatcher_.get(), broadphase_.get(), configuration_.get());
    for (const Placed& p : placed_) {
      if (p.sphere)
        shapes_.push_back(std::make_unique<btSphereShape>(p.size.x));
      else
        shapes_.push_back(std::make_unique<btBoxShape>(btVector3(p.size.x, p.size.y, p.size.z) * 0.5f));
      auto object = std::make_unique<btCollisionObject>();
      object->setCollisionShape(shapes_.back().get());
      // Placed before being added, because addCollisionObject works out the broadphase box from
      // the transform the object has at that moment.
      object->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.position.x, p.position.y, p.position.z)));
      raw_->addCollisionObject(object.get());
      rawObjects_.push_back(std::move(object));
    }
    raw_->updateAabbs();
  }

  std::unique_ptr<engine::Engine> engine_;
  std::vector<Placed> placed_;
  std::vector<Vector3> origins_, directions_;
  // Order matters from here on: the world uses the broadphase, dispatcher and configuration
  // without owning them. Members are destroyed in reverse, so the world goes before the three it
  // depends on.
  std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btCollisionWorld> raw_;
  std::vector<std::unique_ptr<btCollisionShape>> shapes_;
  std::vector<std::unique_ptr<btCollisionObject>> rawObjects_;
};

btVector3 Bt(const Vector3& v) { return {v.x, v.y, v.z}; }

// Collects each touched object once, into a fixed buffer, as the engine's
// NonAlloc overlap does.
struct RawOverlap final : btCollisionWorld::ContactResultCallback {
  std::array<const btCollisionObject*, 64> found{};
  int count = 0;
  // Must be set before the contact test, since it is how addSingleResult tells the query sphere
  // from the object it touches.
  const btCollisionObject* query = nullptr;
  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper* b, int, int) override {
    // A positive distance means a gap between the two surfaces, so the point is no touch.
    if (point.getDistance() > 0) return 0;
    // The query may arrive as either of the two objects, so the other one is picked by comparison.
    const btCollisionObject* other = a->getCollisionObject() == query ? b->getCollisionObject() : a->getCollisionObject();
    // Bullet calls this per contact point, so an object touching at several points comes up
    // repeatedly. Only the filled part of the buffer is searched, and once 64 objects are stored
    // further ones are dropped.
    if (count < static_cast<int>(found.size()) && std::find(found.begin(), found.begin() + count, other) == found.begin() + count)
      found[static_cast<size_t>(count++)] = other;
    return 0;
  }
};

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

void BM_PhysicsRaycasts(benchmark::State& state) {
  Scene scene;
  double rawTime = 0;
  // Sums the hits of both sides and is handed to DoNotOptimize at the end, so the compiler cannot
  // drop the queries as unused.
  int hits = 0;
  for (auto _ : state) {
    Clock::time_point start = Clock::now();
    for (int i = 0; i < kQueries; ++i) {
      engine::RaycastHit hit;
      hits += engine::Physics::Raycast(engine::Ray(scene.origins()[i], scene.directions()[i]), hit, kRayLength,
                                       engine::Physics::AllLayers);
    }
    const double engineRun = Seconds(start);
    start = Clock::now();
    for (int i = 0; i < kQueries; ++i) {
      const btVector3 from = Bt(scene.origins()[i]);
      // Bullet wants an end point instead of a direction and a length; the unit direction times 50
      // gives the same reach as the engine's ray.
      const btVector3 to = from + Bt(scene.directions()[i]) * kRayLength;
      btCollisionWorld::ClosestRayResultCallback callback(from, to);
      scene.raw().rayTest(from, to, callback);
      hits += callback.hasHit();
    }
    rawTime += Seconds(start);
    // Only the engine's share is reported as the iteration's time; the raw share is gathered in
    // rawTime.
    state.SetIterationTime(engineRun);
  }
  benchmark::DoNotOptimize(hits);
  // Mean microseconds for one batch of 1000 casts, not for one cast: 0.5 s gathered over 1000
  // iterations gives 500.
  state.counters["raw_us"] = rawTime / static_cast<double>(state.iterations()) * 1e6;
}
BENCHMARK(BM_PhysicsRaycasts)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_PhysicsSphereOverlaps(benchmark::State& state) {
  Scene scene;
  btSphereShape sphere(kOverlapRadius);
  // Never added to the world, so it does not turn up among the objects it is tested against. It
  // only points at the sphere shape, which is declared first and so outlives it.
  btCollisionObject query;
  query.setCollisionShape(&sphere);
  // Holds 64 entries like RawOverlap's buffer, so both sides stop at the same number of results
  // per query.
  std::array<engine::Collider*, 64> results{};
  double rawTime = 0;
  int found = 0;
  for (auto _ : state) {
    Clock::time_point start = Clock::now();
    for (int i = 0; i < kQueries; ++i)
      found += engine::Physics::OverlapSphereNonAlloc(scene.origins()[i], kOverlapRadius, results);
    const double engineRun = Seconds(start);
    start = Clock::now();
    for (int i = 0; i < kQueries; ++i) {
      query.setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(scene.origins()[i])));
      // A fresh callback for each query starts with an empty buffer, so an object touched by two
      // queries counts in both.
      RawOverlap callback;
      callback.query = &query;
      scene.raw().contactTest(&query, callback);
      found += callback.count;
    }
    rawTime += Seconds(start);
    state.SetIterationTime(engineRun);
  }
  benchmark::DoNotOptimize(found);
  state.counters["raw_us"] = rawTime / static_cast<double>(state.iterations()) * 1e6;
}
// UseManualTime makes the library take the value given to SetIterationTime, which keeps the raw
// half of the loop out of the benchmark's own figure.
BENCHMARK(BM_PhysicsSphereOverlaps)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
