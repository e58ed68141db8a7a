/*
 * Gives each test its own temporary folder, log capture, seed and clock, then starts an engine on
 * them. TearDown ends the engine before the rest, and a restart keeps the folder and the log.
 */
#include "support/EngineTest.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "engine/core/Random.h"
#include "engine/core/WallClock.h"
#include "support/EngineLayers.h"

namespace testsupport {

void EngineTest::SetUp() {
  engine::Log::SetEchoToStderr(false);
  std::string pattern = (std::filesystem::temp_directory_path() / "shooter-test-XXXXXX").string();
  // mkdtemp writes the chosen name over the X's in place, so the pattern then holds the real path.
  if (!::mkdtemp(pattern.data())) FAIL() << "cannot make a temporary folder";
  dataDir_ = pattern;
  log_ = std::make_unique<engine::LogCapture>();
  engine::Engine::ResetProcessState();
  engine::Random::Seed(kSeed);
  ::setenv("TZ", "UTC", 1);
  engine::WallClock::SetFixed(kWallClock);
  StartEngine();
}

void EngineTest::TearDown() {
  // The log still captures while the engine ends, so a failed test prints those lines too.
  engine_.reset();
  if (HasFailure())
    for (const engine::LogLine& line : log_->lines()) std::cerr << "  log: " << line.text << "\n";
  engine::Engine::ResetProcessState();
  log_.reset();
  engine::WallClock::UseSystem();
  std::error_code ec;
  std::filesystem::remove_all(dataDir_, ec);
}

void EngineTest::StartEngine() {
  engine::EngineConfig config;
  config.persistentDataPath = dataDir_ / "data";
  if (useScratchResources_) {
    config.resourcesPath = dataDir_ / "resources";
    std::filesystem::create_directories(config.resourcesPath);
  }
  engine_ = MakeEngine(config);
  EngineStarted();
}

void EngineTest::RestartEngine(bool freshData) {
  engine_.reset();
  engine::Engine::ResetProcessState();
  if (freshData) std::filesystem::remove_all(dataDir_ / "data");
  StartEngine();
}

void EngineTest::WriteResource(const std::string& relative, const std::string& text) const {
  const std::filesystem::path file = dataDir_ / "resources" / relative;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

void EngineTest::Frames(int n) {
  for (int i = 0; i < n; ++i) engine_->Step(kDt);
}

// Rounds up to whole frames: 0.35 s is 22.4 frames and runs 23. The small subtraction stops a
// float error just above a whole number from adding a frame.
void EngineTest::Seconds(float seconds) { Frames(static_cast<int>(std::ceil(seconds / kDt - 1e-4f))); }

}  // namespace testsupport
