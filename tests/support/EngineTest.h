#pragma once
// A fresh engine per test: the repository's resources, a temporary persistent
// folder, a fixed frame time and a clean process state.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace testsupport {

class EngineTest : public ::testing::Test {
 protected:
  // 1/64 s divides most durations exactly.
  static constexpr float kDt = 1.0f / 64;
  static constexpr uint32_t kSeed = 20261218;
  // 2026-01-15 10:00:00 UTC, a Thursday; the zone is UTC unless a test sets TZ.
  static constexpr int64_t kWallClock = 1768471200;

  void SetUp() override;
  void TearDown() override;

  engine::Engine& engine() { return *engine_; }
  // Runs n frames of kDt.
  void Frames(int n);
  // Runs frames of kDt until at least `seconds` of unscaled time passed.
  void Seconds(float seconds);
  // Ends the engine and starts a new one on the same persistent folder
  // (emptied first when freshData, as on a first start).
  void RestartEngine(bool freshData = false);
  // Writes a file under the scratch resources folder (see useScratchResources_).
  void WriteResource(const std::string& relative, const std::string& text) const;
  // Runs after every start of an engine (set-up and restarts), for what a
  // fixture installs into each engine.
  virtual void EngineStarted() {}

  // Set in a fixture's constructor: the engine loads resources from an empty
  // scratch folder that the test fills, instead of the repository's.
  bool useScratchResources_ = false;

  std::filesystem::path dataDir_;
  std::unique_ptr<engine::LogCapture> log_;

 private:
  void StartEngine();
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace testsupport
