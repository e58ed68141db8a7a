#include "fuzz/FuzzEngine.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <vector>

#include "engine/anim/AnimLayer.h"
#include "engine/assets/AssetsLayer.h"
#include "engine/audio/AudioLayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scheduler.h"
#include "engine/core/WallClock.h"
#include "engine/nav/NavLayer.h"
#include "engine/physics/PhysicsLayer.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/PlatformLayer.h"
#include "engine/render/RenderLayer.h"
#include "engine/tween/TweenLayer.h"
#include "engine/ui/UILayer.h"

namespace fuzzing {
namespace {

// One scratch folder per process, removed at exit. The path is never
// destroyed: the exit handler runs after the function statics' destructors.
const std::filesystem::path& ScratchFolder() {
  static const std::filesystem::path* const folder = [] {
    auto* made = new std::filesystem::path(std::filesystem::temp_directory_path() /
                                           ("shooter-fuzz-" + std::to_string(::getpid())));
    std::filesystem::create_directories(*made);
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(ScratchFolder(), ec);
    });
    return made;
  }();
  return *folder;
}

void Fix() {
  engine::Random::Seed(1);
  engine::WallClock::SetFixed(1768471200);
}

}  // namespace

FuzzEngine& FuzzEngine::Shared(Physics physics) {
  // Never destroyed: objects of the engine outlive the targets' own statics.
  static FuzzEngine* const shared = new FuzzEngine(physics);
  return *shared;
}

FuzzEngine::FuzzEngine(Physics physics) : physics_(physics), data_(ScratchFolder() / "data") {
  // FUZZ_LOG=1 shows the log, to see what a reproducer does.
  engine::Log::SetEchoToStderr(std::getenv("FUZZ_LOG") != nullptr);
  Make();
}

void FuzzEngine::Make() {
  engine_.reset();
  engine::Engine::ResetProcessState();
  Fix();
  engine::EngineConfig config;
  config.persistentDataPath = data_;
  engine_ = std::make_unique<engine::Engine>(std::move(config));
  ++made_;
  // The layers InstallAllLayers installs, the physics world only when asked.
  engine::InstallPlatform(*engine_);
  engine::InstallAssets(*engine_);
  engine::InstallRender(*engine_);
  engine::InstallTween(*engine_);
  engine::InstallUI(*engine_);
  engine::InstallAudio(*engine_);
  if (physics_ == Physics::With) engine::InstallPhysics(*engine_);
  engine::InstallNavigation(*engine_);
  engine::InstallAnimation(*engine_);
}

void FuzzEngine::NextInput() {
  // An input that quit the engine leaves one that runs no more frames.
  if (!engine_->running()) {
    Make();
    return;
  }
  // Every root of every scene, the survivors' too, as the engine's own end
  // takes them down; destroy hooks that make objects get another round.
  for (int round = 0; round < 8; ++round) {
    std::vector<engine::Handle> roots;
    for (const engine::GameObject* root : engine_->survivorScene()->rootObjects()) roots.push_back(root->handle());
    for (const auto& scene : engine_->scenes())
      for (const engine::GameObject* root : scene->rootObjects()) roots.push_back(root->handle());
    if (roots.empty()) break;
    for (auto it = roots.rbegin(); it != roots.rend(); ++it)
      if (engine::Object* root = engine::ObjectTable::Resolve(*it)) engine_->DestroyNow(root);
  }
  engine_->scheduler().Clear();
  engine_->routines().Clear();
  engine_->clocks() = engine::Clocks{};
  engine::Engine::ResetProcessState();
  Fix();
  engine::Prefs::DeleteAll();
  // The store's files stay open; everything else the last input left goes.
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(data_, ec))
    if (!entry.path().filename().string().starts_with("prefs.sqlite")) std::filesystem::remove_all(entry.path(), ec);
}

void FuzzEngine::Frames(int n) {
  for (int i = 0; i < n; ++i) engine_->Step(1.0f / 64);
}

void WriteFile(const std::filesystem::path& file, std::string_view bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace fuzzing
