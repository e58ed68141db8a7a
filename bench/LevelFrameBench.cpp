// A busy level frame: monsters chasing and striking the hero, each with its
// life bar, bullets flying at them, two homing missiles and a water jet
// painting the floor, against an empty frame of the same engine (floor,
// navigation mesh, camera and hero only). Bullets and bars grow with the
// monsters, so the figures show what one monster with its share costs.
// Also the scripted player's play of the whole data set, against as many
// empty frames.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "app/DesktopRun.h"
#include "bench/BenchEngine.h"
#include "combat/Bullet.h"
#include "combat/Missile.h"
#include "combat/Monster.h"
#include "combat/SplatManager.h"
#include "combat/WaterColumn.h"
#include "data/ConfigManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshGeometry.h"
#include "engine/nav/NavigationServer.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "tests/support/EntityKinds.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;

constexpr float kDt = 1.0f / 60;
constexpr float kSide = 60;
// Bombers are left out: a blast would sweep the crowd away mid-run.
constexpr const char* kKinds[] = {"1001", "1004", "1005", "1002"};
constexpr int kBulletsPer60Monsters = 40;
constexpr int kMissiles = 2;
// Long enough for the crowd to reach the hero and settle into fighting.
constexpr int kWarmUpFrames = 240;

// A paintable square floor with both UV sets.
GameObject* Floor() {
  const float h = kSide / 2;
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->SetVertices({{-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}});
  mesh->SetNormals({{0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}});
  const std::vector<engine::Vector2> uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  mesh->SetUV(uv);
  mesh->SetUV2(uv);
  mesh->SetTriangles({0, 2, 1, 0, 3, 2});
  GameObject* floor = GameObject::Create("floor");
  floor->AddComponent<engine::MeshFilter>()->mesh = mesh;
  floor->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(
      std::make_shared<engine::Material>(SplatManager::kRenderedShader));
  floor->AddComponent<engine::MeshCollider>();
  engine::NavMeshGeometry geometry;
  geometry.AppendBox(Vector3(0, -0.5f, 0), Vector3(kSide, 1, kSide), engine::Matrix4(1));
  engine::NavigationServer::Current().SetMesh(engine::NavMeshBuilder::Build(geometry, {}, "bench floor"));
  return floor;
}

class Level {
 public:
  explicit Level(int monsters) : mBullets(kBulletsPer60Monsters * monsters / 60) {
    ConfigManager::Initialize();
    engine::Random::Seed(20261218);
    GameObject* camera = GameObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<engine::Camera>();
    GameObject::Create("bars")->transform()->SetParent(camera->transform(), false);
    Floor();
    GameObject* hero = GameObject::Create("hero");
    hero->SetLayer(9);
    hero->AddComponent<engine::NavMeshAgent>();
    mHero = hero->AddComponent<testsupport::PlainPlayer>();
    Player::SetActive(mHero);
    GameObject* place = GameObject::Create("spawn");
    for (int i = 0; i < monsters; ++i) {
      // A ring of monsters around the hero, at 8 to 24 units.
      const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(monsters);
      const float radius = 8 + 16 * static_cast<float>(i % 5) / 4;
      Monster* monster = Monster::Create(MonsterTemplate::Tem(kKinds[i % 4]), place->transform());
      monster->transform()->SetPosition({radius * std::cos(angle), 0, radius * std::sin(angle)});
      monster->SetHp(1 << 30);  // the fight goes on for the whole run
      mMonsters.emplace_back(monster);
    }
    mJet = WaterColumn::CreateForBattery(engine::Color(0.2f, 0.5f, 1, 1), 5, 1, "hurt_flash_big");
    mJet->Shoot(Vector3(0, 1.5f, -2), glm::normalize(Vector3(0.3f, -0.2f, -1)));
  }

  // Keeps the planned bullets and missiles in the air, then runs a frame.
  void Step(engine::Engine& engine) {
    std::erase_if(mLiveBullets, [](const Ref<Bullet>& b) { return !b; });
    while (static_cast<int>(mLiveBullets.size()) < mBullets) mLiveBullets.emplace_back(Fire());
    std::erase_if(mLiveMissiles, [](const Ref<Missile>& m) { return !m; });
    while (static_cast<int>(mLiveMissiles.size()) < kMissiles) mLiveMissiles.emplace_back(Launch());
    engine.Step(kDt);
  }

  // Leaves the floor, the camera and the hero.
  void Empty(engine::Engine& engine) {
    for (const auto& m : mMonsters)
      if (m) engine::DestroyImmediate(m->gameObject());
    for (const auto& b : mLiveBullets)
      if (b) engine::DestroyImmediate(b->gameObject());
    for (const auto& m : mLiveMissiles)
      if (m) engine::DestroyImmediate(m->gameObject());
    if (mJet) engine::DestroyImmediate(mJet->gameObject());
    mBullets = 0;
    mMonsters.clear();
    engine.Step(kDt);
  }

 private:
  Monster* RandomMonster() const {
    const Ref<Monster>& m = mMonsters[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(mMonsters.size())))];
    return m.Get();
  }

  Bullet* Fire() const {
    Bullet* bullet = Bullet::Create();
    const Vector3 from = mHero->transform()->position() + Vector3(0, 1, 0);
    const Monster* target = RandomMonster();
    const Vector3 to = target ? target->center() : Vector3(0, 1, 20);
    bullet->Shoot(from, glm::normalize(to - from + Vector3(0.01f, 0, 0)), 1, engine::Color(1), mHero, "", 1);
    return bullet;
  }

  Missile* Launch() const {
    Missile* missile = Missile::Create("Entities/Missile/HomingSwarm");
    missile->target = RandomMonster();
    missile->Shoot(mHero->transform()->position() + Vector3(0, 3, 0), Vector3(0, 1, 0));
    return missile;
  }

  int mBullets;
  Player* mHero = nullptr;
  Ref<WaterColumn> mJet;
  std::vector<Ref<Monster>> mMonsters;
  std::vector<Ref<Bullet>> mLiveBullets;
  std::vector<Ref<Missile>> mLiveMissiles;
};

void BM_LevelFrame(benchmark::State& state) {
  bench::QuietEngine e;
  Level level(static_cast<int>(state.range(0)));
  for (int i = 0; i < kWarmUpFrames; ++i) level.Step(e.engine);
  bench::AgainstReference(
      state, [&] { level.Step(e.engine); }, [&] { e.engine.Step(kDt); }, [&] { level.Empty(e.engine); });
  state.counters["monsters"] = static_cast<double>(state.range(0));
}
// The last: the most monsters play holds alive at once.
BENCHMARK(BM_LevelFrame)->Arg(15)->Arg(60)->Arg(240)->Arg(Monster::kMostAlive)->Unit(benchmark::kMicrosecond);

// Game time and frames of one play, read from the run's summary line.
struct Played {
  double gameSeconds = 0;
  int64_t frames = 0;
};

Played PlayOnce(const std::filesystem::path& data) {
  DesktopOptions options;
  options.play = true;
  options.seconds = 3600;  // ends when every level is played
  options.seed = 5;
  options.data = data;
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  DesktopRun(options, out, err).Run();
  std::rewind(out);
  std::string text;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, out)) > 0;) text.append(buffer, n);
  std::fclose(out);
  std::fclose(err);
  static const std::regex summary(R"(game time: ([\d.]+) s in (\d+) frames)");
  std::smatch m;
  if (!std::regex_search(text, m, summary)) return {};
  return {std::stod(m[1]), std::stoll(m[2])};
}

// The scripted player plays every level of the data set as it stands, from
// a fresh data folder, against the same number of empty level frames. The
// counters give both as game seconds per wall second ("x real time").
void BM_PlayDataSet(benchmark::State& state) {
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("play-bench-" + std::to_string(::getpid()));
  Played played;
  double wall = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(data);
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    played = PlayOnce(data);
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  std::filesystem::remove_all(data);
  if (played.frames == 0) {
    state.SkipWithError("the play did not finish");
    return;
  }
  wall /= static_cast<double>(state.iterations());
  double emptyFrame = 0;
  {
    bench::QuietEngine e;
    Level level(0);
    level.Empty(e.engine);
    emptyFrame = bench::NanosPerRun([&] { e.engine.Step(kDt); }, 2000) * 1e-9;
  }
  const double emptyWall = emptyFrame * static_cast<double>(played.frames);
  state.counters["game_seconds"] = played.gameSeconds;
  state.counters["realtime_x"] = played.gameSeconds / wall;
  state.counters["empty_realtime_x"] = played.gameSeconds / emptyWall;
  state.counters["empty_frames_s"] = emptyWall;
}
BENCHMARK(BM_PlayDataSet)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
