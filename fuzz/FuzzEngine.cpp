#include "fuzz/FuzzEngine.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "engine/AllLayers.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/WallClock.h"

namespace fuzzing {
namespace {

// One scratch folder per process, removed at exit.
const std::filesystem::path& ScratchFolder() {
  static const std::filesystem::path folder = [] {
    std::filesystem::path made = std::filesystem::temp_directory_path() / ("shooter-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(made);
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(ScratchFolder(), ec);
    });
    return made;
  }();
  return folder;
}

}  // namespace

FuzzEngine::FuzzEngine() : data_(ScratchFolder() / "data") {
  // FUZZ_LOG=1 shows the log, to see what a reproducer does.
  engine::Log::SetEchoToStderr(std::getenv("FUZZ_LOG") != nullptr);
  std::error_code ec;
  std::filesystem::remove_all(data_, ec);
  engine::Engine::ResetProcessState();
  engine::Random::Seed(1);
  engine::WallClock::SetFixed(1768471200);
  engine::EngineConfig config;
  config.persistentDataPath = data_;
  engine_ = std::make_unique<engine::Engine>(std::move(config));
  engine::InstallAllLayers(*engine_);
}

FuzzEngine::~FuzzEngine() {
  engine_.reset();
  engine::Engine::ResetProcessState();
}

void FuzzEngine::Frames(int n) {
  for (int i = 0; i < n; ++i) engine_->Step(1.0f / 64);
}

void WriteFile(const std::filesystem::path& file, std::string_view bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace fuzzing
