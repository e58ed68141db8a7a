// The engine loop's work that grows with a level: the timer pass, the main
// camera lookup and a whole frame, each beside a reference of the same size.
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <vector>

#include "bench/BenchEngine.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"

namespace {

using bench::AgainstReference;
using bench::QuietEngine;

constexpr float kDt = 1.0f / 60;

struct Mover final : engine::Behaviour {
  void Update() override { transform()->Translate({0, 0, 0.01f}); }
};

// A frame with N repeating calls all due at once, against calling the same
// functions directly.
void BM_TimerPass(benchmark::State& state) {
  QuietEngine e;
  const int n = static_cast<int>(state.range(0));
  auto* owner = engine::GameObject::Create("owner")->AddComponent<Mover>();
  int64_t fired = 0;
  std::vector<std::function<void()>> direct;
  for (int i = 0; i < n; ++i) {
    owner->InvokeRepeating("tick", 0, kDt, [&fired] { ++fired; });
    direct.emplace_back([&fired] { ++fired; });
  }
  e.engine.Step(kDt);
  AgainstReference(state, [&] { e.engine.Step(kDt); },
                   [&] {
                     for (const auto& f : direct) f();
                   });
  benchmark::DoNotOptimize(fired);
}
BENCHMARK(BM_TimerPass)->Arg(250)->Arg(1000)->Arg(4000);

// Camera::main among N objects, called 60 times as a frame's code might,
// against resolving a kept Ref as often.
void BM_CameraMain(benchmark::State& state) {
  QuietEngine e;
  for (int64_t i = 0; i < state.range(0); ++i) engine::GameObject::Create("prop");
  engine::GameObject* cameraObject = engine::GameObject::Create("camera");
  cameraObject->SetTag("MainCamera");
  const engine::Ref<engine::Camera> kept = cameraObject->AddComponent<engine::Camera>();
  AgainstReference(state,
                   [] {
                     for (int i = 0; i < 60; ++i) benchmark::DoNotOptimize(engine::Camera::main());
                   },
                   [&kept] {
                     for (int i = 0; i < 60; ++i) benchmark::DoNotOptimize(kept.Get());
                   });
}
BENCHMARK(BM_CameraMain)->Arg(1000)->Arg(10000);

// A frame of N objects whose behaviours update, against the same objects
// once their behaviours are gone (the loop's fixed cost).
void BM_Frame(benchmark::State& state) {
  QuietEngine e;
  std::vector<Mover*> movers;
  for (int64_t i = 0; i < state.range(0); ++i) movers.push_back(engine::GameObject::Create("mover")->AddComponent<Mover>());
  e.engine.Step(kDt);
  AgainstReference(
      state, [&] { e.engine.Step(kDt); }, [&] { e.engine.Step(kDt); },
      [&] {
        for (Mover* m : movers) engine::DestroyImmediate(m);
        e.engine.Step(kDt);
      });
}
BENCHMARK(BM_Frame)->Arg(1000)->Arg(10000);

}  // namespace
