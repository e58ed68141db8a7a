// The world as a level's camera sees it, drawn into a picture of the
// desktop screen's size (1080 x 1920): a floor with a texture and a paint
// layer under linear fog, forty lit boxes in colours of their own and eight
// smooth balls. Against a row-wise copy of the picture's bytes ("copy_us").
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "BenchEngine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"

namespace {

using Clock = std::chrono::steady_clock;
using engine::Color;
using engine::Vector2;
using engine::Vector3;

constexpr int kWidth = 1080, kHeight = 1920;
constexpr float kPi = 3.14159265f;

// A box of side 1 with a face per side, its UVs 0 to 1 on each face.
std::shared_ptr<engine::Mesh> Box() {
  // Corners are not shared between faces, since each face needs its own normal and UVs: 6 faces of
  // 4 corners make 24 vertices and 36 indices.
  std::vector<Vector3> vertices, normals;
  std::vector<Vector2> uv;
  std::vector<int> triangles;
  const Vector3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int a = 0; a < 3; ++a)
    for (float side : {-1.0f, 1.0f}) {
      // The two axes that follow a, in cyclic order, span the face: for a = 0 the normal lies
      // along x, u is y and v is z.
      const Vector3 n = axes[a] * side, u = axes[(a + 1) % 3], v = axes[(a + 2) % 3];
      const int first = static_cast<int>(vertices.size());
      for (const Vector2 corner : {Vector2(-1, -1), Vector2(1, -1), Vector2(1, 1), Vector2(-1, 1)}) {
        // With a = 0, side = 1 and corner (-1, -1) this is ((1, 0, 0) - (0, 1, 0) - (0, 0, 1)) *
        // 0.5 = (0.5, -0.5, -0.5).
        vertices.push_back((n + u * corner.x + v * corner.y) * 0.5f);
        normals.push_back(n);
        uv.push_back((corner + 1.0f) * 0.5f);
      }
      // Indices count from the face's first vertex, so the second face, with first = 4, adds 4, 5,
      // 6 and 4, 6, 7.
      for (int i : {0, 1, 2, 0, 2, 3}) triangles.push_back(first + i);
    }
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->SetVertices(vertices);
  mesh->SetNormals(normals);
  mesh->SetUV(uv);
  mesh->SetTriangles(triangles);
  return mesh;
}

// A ball of radius 0.5 whose normals follow its surface.
std::shared_ptr<engine::Mesh> Ball() {
  constexpr int kRings = 12, kSegments = 16;
  std::vector<Vector3> vertices, normals;
  std::vector<Vector2> uv;
  std::vector<int> triangles;
  // Both loops include their end, giving 13 rows of 17 vertices. The last column repeats the first
  // one's place with u = 1 instead of 0; shared vertices would squeeze the whole texture backwards
  // into the last segment.
  for (int r = 0; r <= kRings; ++r)
    for (int s = 0; s <= kSegments; ++s) {
      // theta runs from the pole at y = 1 down to the one at y = -1, and phi once around the y
      // axis.
      const float theta = kPi * static_cast<float>(r) / kRings, phi = 2 * kPi * static_cast<float>(s) / kSegments;
      const Vector3 n(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
      vertices.push_back(n * 0.5f);
      normals.push_back(n);
      uv.push_back({static_cast<float>(s) / kSegments, static_cast<float>(r) / kRings});
    }
  for (int r = 0; r < kRings; ++r)
    for (int s = 0; s < kSegments; ++s) {
      // A row holds kSegments + 1 = 17 vertices, so b lies one ring below a: r = 1, s = 0 gives a
      // = 17, b = 34. This stride must match the vertex loops above.
      const int a = r * (kSegments + 1) + s, b = a + kSegments + 1;
      // In the first and last ring one triangle of each pair has practically no area, because a
      // whole row of vertices meets at the pole.
      for (int i : {a, b, a + 1, a + 1, b, b + 1}) triangles.push_back(i);
    }
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->SetVertices(vertices);
  mesh->SetNormals(normals);
  mesh->SetUV(uv);
  mesh->SetTriangles(triangles);
  return mesh;
}

// A 60 x 60 floor with both UV sets.
std::shared_ptr<engine::Mesh> Floor() {
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->SetVertices({{-30, 0, -30}, {30, 0, -30}, {30, 0, 30}, {-30, 0, 30}});
  mesh->SetNormals({{0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}});
  const std::vector<Vector2> uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  // The first set runs to 8, so a repeating texture tiles every 60 / 8 = 7.5 units, while the
  // second set spans the floor once.
  mesh->SetUV({{0, 0}, {8, 0}, {8, 8}, {0, 8}});
  mesh->SetUV2(uv);
  mesh->SetTriangles({0, 2, 1, 0, 3, 2});
  return mesh;
}

void Place(const char* name, const std::shared_ptr<engine::Mesh>& mesh, Vector3 at, Vector3 scale,
           std::shared_ptr<engine::Material> material) {
  engine::GameObject* object = engine::GameObject::Create(name);
  object->transform()->SetPosition(at);
  object->transform()->SetLocalScale(scale);
  object->AddComponent<engine::MeshFilter>()->mesh = mesh;
  object->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(std::move(material));
}

// A new material per call lets boxes that share one mesh differ in colour.
std::shared_ptr<engine::Material> Coloured(const Color& color) {
  auto material = std::make_shared<engine::Material>("Standard");
  material->SetColor("_Color", color);
  return material;
}

void BuildWorld() {
  // The fixed seed keeps the picture the same from run to run. Splashes and boxes draw from one
  // sequence, so changing the number of splashes also moves the boxes.
  engine::Random::Seed(7);
  engine::GameObject* eye = engine::GameObject::Create("Main Camera");
  eye->SetTag("MainCamera");
  eye->transform()->SetPosition({0, 9, -14});
  eye->transform()->SetEulerAngles({35, 0, 0});
  auto* camera = eye->AddComponent<engine::Camera>();
  camera->farClipPlane = 60;
  camera->targetTexture = std::make_shared<engine::RenderTexture>(kWidth, kHeight, 24, engine::TextureFormat::RGBA32);
  auto* sun = engine::GameObject::Create("sun")->AddComponent<engine::Light>();
  sun->transform()->SetEulerAngles({50, 30, 0});
  engine::RenderSettings& settings = engine::RenderSettings::Current();
  settings.ambientLight = Color(0.4f, 0.4f, 0.4f, 1);
  settings.fog = true;
  settings.fogMode = engine::FogMode::Linear;
  settings.fogColor = Color(0.6f, 0.8f, 0.95f, 1);
  settings.fogStartDistance = 45;
  // The fog is complete just before the far plane at 60, so whatever the plane cuts off already
  // has the fog's colour.
  settings.fogEndDistance = 59;

  // The floor's sand and its paint layer, splashed here and there.
  auto sand = std::make_shared<engine::Texture>(64, 64);
  // The lowest bit of x ^ y makes a checker of single texels: blue is 0.55 at (0, 0) and 0.65 at
  // (1, 0).
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) sand->SetPixel(x, y, Color(0.8f, 0.72f, 0.55f + 0.1f * static_cast<float>((x ^ y) & 1), 1));
  auto paint = std::make_shared<engine::RenderTexture>(1024, 1024, 0, engine::TextureFormat::RGBA32);
  paint->Fill(Color(1));
  for (int splash = 0; splash < 60; ++splash) {
    const int cx = engine::Random::Range(0, 1024), cy = engine::Random::Range(0, 1024);
    // Tests a 41 x 41 square and keeps the disc of radius 20: (12, 16) gives 400 and is painted,
    // (15, 15) gives 450 and is not.
    for (int y = -20; y <= 20; ++y)
      for (int x = -20; x <= 20; ++x)
        if (x * x + y * y <= 400) paint->SetPixel(cx + x, cy + y, Color(0.5f, 0.3f, 0.1f, 1));
  }
  auto floor = std::make_shared<engine::Material>("Standard");
  floor->SetTexture("_MainTex", sand);
  floor->SetTexture("_AppendTex", paint);
  Place("floor", Floor(), {0, 0, 0}, {1, 1, 1}, floor);

  const std::shared_ptr<engine::Mesh> box = Box(), ball = Ball();
  for (int i = 0; i < 40; ++i) {
    // The height stays 0 here, and half the side is added when the box is placed: one of side 2
    // has its centre at 1 and stands on the floor.
    const Vector3 at(engine::Random::Range(-12.0f, 12.0f), 0, engine::Random::Range(-6.0f, 40.0f));
    const float side = engine::Random::Range(0.6f, 2.5f);
    Place("box", box, at + Vector3(0, side / 2, 0), Vector3(side),
          Coloured(Color(engine::Random::value(), engine::Random::value(), engine::Random::value(), 1)));
  }
  // The balls stand at x = -7 to 7 in steps of 2. Scaled by 1.2 their radius is 0.6, the height of
  // their centres, so they touch the floor.
  for (int i = 0; i < 8; ++i)
    Place("ball", ball, {-7.0f + 2.0f * static_cast<float>(i), 0.6f, 2.0f}, Vector3(1.2f),
          Coloured(Color(0.2f, 0.5f + 0.05f * static_cast<float>(i), 0.9f, 1)));
}

void BM_WorldDraw(benchmark::State& state) {
  bench::QuietEngine e;
  BuildWorld();
  engine::Camera* camera = engine::Camera::main();
  camera->Render();  // the paint layer settled before the timing
  // Both buffers are filled on construction, so their memory is already touched and the first
  // timed copy does not pay for that. Each holds 1080 * 1920 * 4 = 8294400 bytes.
  std::vector<uint8_t> from(static_cast<size_t>(kWidth) * kHeight * 4, 7), to(from.size());
  const size_t row = static_cast<size_t>(kWidth) * 4;
  double copyTime = 0;
  for (auto _ : state) {
    Clock::time_point start = Clock::now();
    camera->Render();
    // Makes the compiler assume that all memory is read here, so it cannot drop or delay the
    // writes past the clock.
    benchmark::ClobberMemory();
    const double drawRun = std::chrono::duration<double>(Clock::now() - start).count();
    start = Clock::now();
    for (int y = 0; y < kHeight; ++y) std::memcpy(&to[static_cast<size_t>(y) * row], &from[static_cast<size_t>(y) * row], row);
    benchmark::ClobberMemory();
    copyTime += std::chrono::duration<double>(Clock::now() - start).count();
    // Only the drawing counts as the iteration's time; the copy runs in the same loop but goes
    // into its own counter.
    state.SetIterationTime(drawRun);
  }
  // Seconds summed over all iterations become mean microseconds: 0.5 s over 250 iterations gives
  // 2000.
  state.counters["copy_us"] = copyTime / static_cast<double>(state.iterations()) * 1e6;
}
BENCHMARK(BM_WorldDraw)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
