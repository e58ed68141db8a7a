#pragma once
// What every fuzz target shares: a fresh engine per input on the
// repository's resources and a scratch data folder, with the log kept quiet
// (a finding is a crash, a sanitizer report or a time or memory limit, never
// a logged error).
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
  FuzzEngine();
  ~FuzzEngine();
  FuzzEngine(const FuzzEngine&) = delete;
  FuzzEngine& operator=(const FuzzEngine&) = delete;

  engine::Engine& engine() { return *engine_; }
  // The engine's persistent data folder, emptied for each input.
  const std::filesystem::path& dataFolder() const { return data_; }
  void Frames(int n);

 private:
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
