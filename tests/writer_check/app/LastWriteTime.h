#pragma once
// A file's time set through std::filesystem.
#include <filesystem>

inline void Touch(const std::filesystem::path& path) {
  std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now());
}
