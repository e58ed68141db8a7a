#pragma once
// A remove through an alias of std::filesystem.
#include <filesystem>

namespace stdfs = std::filesystem;

inline void Clear(const stdfs::path& path) { stdfs::remove(path); }
