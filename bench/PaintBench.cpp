// Paint stamps into a 1024 x 1024 layer. Each benchmark times its reference
// in the same iterations and reports it as a counter beside its own time:
//  - a stamp of the game's brush (0.15 and 0.45 of the layer's side, turned)
//    into the colour layer (tinted, source-over) and, at 0.15, into the
//    height layer (the heightmap through the brush's shape), against a
//    row-wise memcpy of the bytes it covers ("copy_us"; the goal is at most
//    twice its time);
//  - the water jet's worst tick (31 contacts painting one layer through the
//    paint system: colour and height layers, check points) against 31 bare
//    0.15 colour stamps ("stamps_us").
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

#include "combat/SplatManager.h"
#include "engine/AllLayers.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Graphics.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kSide = SplatManager::RT_SIZE;
constexpr int kJetContacts = 31;

struct QuietEngine {
  QuietEngine() {
    engine::Log::SetEchoToStderr(false);
    engine::Engine::ResetProcessState();
    engine::InstallAllLayers(engine);
  }
  engine::Engine engine;
};

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

// A stamp of the game's brush into the colour layer (argument 0: tinted,
// source-over) or the height layer (1: the heightmap through the brush's
// shape), against a row-wise copy of the bytes it covers.
void BM_PaintStamp(benchmark::State& state) {
  QuietEngine e;
  const float size = static_cast<float>(state.range(0)) / 100 * kSide;
  const int side = static_cast<int>(size);
  const bool height = state.range(1) == 1;
  const int bytes = height ? 1 : 4;
  engine::RenderTexture layer(kSide, kSide, 0, height ? engine::TextureFormat::R8 : engine::TextureFormat::RGBA32);
  layer.Fill(engine::Color(1));
  const auto splat = engine::Resources::Load<engine::Texture>(SplatManager::kDefaultSplat);
  const auto bump = engine::Resources::Load<engine::Texture>(SplatManager::kDefaultHeightmap);
  std::vector<uint8_t> from(static_cast<size_t>(kSide) * kSide * 4, 7), to(from.size());
  const size_t row = static_cast<size_t>(side) * bytes, pitch = static_cast<size_t>(kSide) * bytes;
  double copyTime = 0;
  float angle = 0;
  for (auto _ : state) {
    Clock::time_point start = Clock::now();
    const engine::Rect quad{512 - size / 2, 512 - size / 2, size, size};
    if (height)
      engine::Graphics::DrawTexture(layer, quad, angle, *bump, engine::Color(1), splat.get());
    else
      engine::Graphics::DrawTexture(layer, quad, angle, *splat, engine::Color(1, 0, 0, 1));
    benchmark::ClobberMemory();
    const double stampRun = Seconds(start);
    start = Clock::now();
    for (int y = 0; y < side; ++y)
      std::memcpy(&to[static_cast<size_t>(y) * pitch], &from[static_cast<size_t>(y) * pitch], row);
    benchmark::ClobberMemory();
    copyTime += Seconds(start);
    angle += 0.1f;
    state.SetIterationTime(stampRun);
  }
  state.counters["copy_us"] = copyTime / static_cast<double>(state.iterations()) * 1e6;
}
BENCHMARK(BM_PaintStamp)->Args({15, 0})->Args({45, 0})->Args({15, 1})->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_PaintJetTick(benchmark::State& state) {
  QuietEngine e;
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->SetVertices({{-16, 0, -16}, {16, 0, -16}, {16, 0, 16}, {-16, 0, 16}});
  mesh->SetUV({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  mesh->SetUV2({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  mesh->SetTriangles({0, 2, 1, 0, 3, 2});
  engine::GameObject* floor = engine::GameObject::Create("floor");
  floor->AddComponent<engine::MeshFilter>()->mesh = mesh;
  floor->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(
      std::make_shared<engine::Material>(SplatManager::kRenderedShader));
  floor->AddComponent<engine::MeshCollider>();
  std::vector<engine::RaycastHit> hits(kJetContacts);
  for (size_t i = 0; i < hits.size(); ++i)
    engine::Physics::Raycast(engine::Ray({-12.0f + 0.8f * static_cast<float>(i), 1, 0}, {0, -1, 0}), hits[i], 2);
  SplatManager& paint = SplatManager::instance();
  paint.Draw(hits[0], engine::Color(0, 0, 1, 1), 0.15f, false);  // the layers exist from here on

  engine::RenderTexture bare(kSide, kSide, 0, engine::TextureFormat::RGBA32);
  const auto brush = paint.GetTexture(SplatManager::kDefaultSplat);
  const float s = 0.15f * kSide;
  double stampsTime = 0;
  for (auto _ : state) {
    Clock::time_point start = Clock::now();
    for (const engine::RaycastHit& hit : hits) paint.Draw(hit, engine::Color(0, 0, 1, 1), 0.15f, false);
    benchmark::ClobberMemory();
    const double tickRun = Seconds(start);
    start = Clock::now();
    for (const engine::RaycastHit& hit : hits) {
      const engine::Vector2 uv = hit.textureCoord2;
      engine::Graphics::DrawTexture(bare, {uv.x * kSide - s / 2, (1 - uv.y) * kSide - s / 2, s, s}, 0, *brush,
                                    engine::Color(0, 0, 1, 1));
    }
    benchmark::ClobberMemory();
    stampsTime += Seconds(start);
    state.SetIterationTime(tickRun);
  }
  state.counters["stamps_us"] = stampsTime / static_cast<double>(state.iterations()) * 1e6;
}
BENCHMARK(BM_PaintJetTick)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
