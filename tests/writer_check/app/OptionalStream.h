#pragma once
// A stream held in an optional and opened later.
#include <fstream>
#include <optional>
#include <string>

struct Recorder {
  std::optional<std::ofstream> out;
  void Start(const std::string& path) { out.emplace(path); }
};
