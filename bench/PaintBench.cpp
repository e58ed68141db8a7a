// Paint stamps into a 1024 x 1024 layer, each beside a reference measured in
// the same run: a row-wise copy of the bytes a stamp covers, and for the
// water jet's worst tick (31 contacts painting one layer through the paint
// system), 31 bare colour stamps.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "combat/SplatManager.h"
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

constexpr int kSide = SplatManager::RT_SIZE;
constexpr int kJetContacts = 31;

struct QuietEngine {
  QuietEngine() {
    engine::Log::SetEchoToStderr(false);
    engine::Engine::ResetProcessState();
  }
  engine::Engine engine;
};

int StampSide(double size) { return static_cast<int>(size * kSide); }

// Reference: the stamp's rows copied with memcpy, RGBA8.
void BM_StampRowCopy(benchmark::State& state) {
  const int side = StampSide(static_cast<double>(state.range(0)) / 100);
  std::vector<uint8_t> from(static_cast<size_t>(kSide) * kSide * 4, 7), to(from.size());
  const size_t row = static_cast<size_t>(side) * 4, pitch = static_cast<size_t>(kSide) * 4;
  for (auto _ : state) {
    for (int y = 0; y < side; ++y) std::memcpy(&to[static_cast<size_t>(y) * pitch], &from[static_cast<size_t>(y) * pitch], row);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * side * static_cast<int64_t>(row));
}
BENCHMARK(BM_StampRowCopy)->Arg(15)->Arg(45);

// A turned, tinted stamp of the game's brush of the same size, source-over.
void BM_Stamp(benchmark::State& state) {
  QuietEngine e;
  const float size = static_cast<float>(state.range(0)) / 100 * kSide;
  engine::RenderTexture layer(kSide, kSide, 0, engine::TextureFormat::RGBA32);
  layer.Fill(engine::Color(1));
  const auto brush = engine::Resources::Load<engine::Texture>(SplatManager::kDefaultSplat);
  float angle = 0;
  for (auto _ : state) {
    engine::Graphics::DrawTexture(layer, {512 - size / 2, 512 - size / 2, size, size}, angle, *brush,
                                  engine::Color(1, 0, 0, 1));
    angle += 0.1f;
    benchmark::ClobberMemory();
  }
  const int side = StampSide(static_cast<double>(state.range(0)) / 100);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * side * side * 4);
}
BENCHMARK(BM_Stamp)->Arg(15)->Arg(45);

// Reference for the jet: 31 bare 0.15 colour stamps.
void BM_JetSingleStamps(benchmark::State& state) {
  QuietEngine e;
  engine::RenderTexture layer(kSide, kSide, 0, engine::TextureFormat::RGBA32);
  const auto brush = engine::Resources::Load<engine::Texture>(SplatManager::kDefaultSplat);
  const float s = 0.15f * kSide;
  for (auto _ : state) {
    for (int i = 0; i < kJetContacts; ++i)
      engine::Graphics::DrawTexture(layer, {100.0f + 25 * i - s / 2, 512 - s / 2, s, s}, 0, *brush,
                                    engine::Color(0, 0, 1, 1));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_JetSingleStamps);

// The jet's worst tick: 31 contacts on one paintable floor, each a splat of
// 0.15 through the paint system (colour and height layers, check points).
void BM_JetTick(benchmark::State& state) {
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
  for (int i = 0; i < kJetContacts; ++i)
    engine::Physics::Raycast(engine::Ray({-12.0f + 0.8f * static_cast<float>(i), 1, 0}, {0, -1, 0}), hits[static_cast<size_t>(i)], 2);
  SplatManager& paint = SplatManager::instance();
  for (auto _ : state) {
    for (const engine::RaycastHit& hit : hits) paint.Draw(hit, engine::Color(0, 0, 1, 1), 0.15f, false);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_JetTick);

}  // namespace
