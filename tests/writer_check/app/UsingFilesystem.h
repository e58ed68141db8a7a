#pragma once
// A copy through std::filesystem named without its namespace.
#include <filesystem>

inline void Backup(const std::filesystem::path& from, const std::filesystem::path& to) {
  using namespace std::filesystem;
  copy(from, to);
}
