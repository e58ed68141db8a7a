#pragma once
// A file's permissions changed through std::filesystem.
#include <filesystem>

inline void Share(const std::filesystem::path& path) {
  std::filesystem::permissions(path, std::filesystem::perms::others_read, std::filesystem::perm_options::add);
}
