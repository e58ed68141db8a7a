#pragma once
// What every fuzz target shares: one engine per process on the repository's
// resources and a scratch data folder, kept across inputs, with the log kept
// quiet (a finding is a crash, a sanitizer report or a time or memory limit,
// never a logged error). Making an engine (its physics world above all) and
// taking it down cost many times what a parser does with an input, so a
// target that plays an input in the engine readies the kept one with
// NextInput instead.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"

namespace fuzzing {

class FuzzEngine {
 public:
  enum class Physics { Without, With };

  // The process's engine, made at the first call; a physics world only for
  // a target whose inputs can make bodies.
  static FuzzEngine& Shared(Physics physics);
  FuzzEngine(const FuzzEngine&) = delete;
  FuzzEngine& operator=(const FuzzEngine&) = delete;

  // As a fresh engine would be: every object gone with its timers and
  // routines, the clocks at zero, the process state reset, the store and the
  // data folder emptied, the random generator and the wall clock fixed.
  void NextInput();

  engine::Engine& engine() { return *engine_; }
  // How many engines were made (an input that quits needs a new one), so a
  // target installs its own services into each.
  unsigned made() const { return made_; }
  const std::filesystem::path& dataFolder() const { return data_; }
  void Frames(int n);

 private:
  explicit FuzzEngine(Physics physics);
  void Make();

  Physics physics_;
  unsigned made_ = 0;
  std::filesystem::path data_;
  std::unique_ptr<engine::Engine> engine_;
};

// The input as text.
inline std::string_view Text(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Writes the bytes to a file, replacing it.
void WriteFile(const std::filesystem::path& file, std::string_view bytes);

}  // namespace fuzzing
