/*
 * Returns the last path component of each direct entry, in unspecified order; an unopenable folder
 * throws.
 */
#pragma once
// A folder listed through std::filesystem.
#include <filesystem>
#include <string>
#include <vector>

inline std::vector<std::string> Names(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  return names;
}
