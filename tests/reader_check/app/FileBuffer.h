#pragma once
// A file buffer opened by path for reading.
#include <fstream>
#include <string>

inline bool Has(const std::string& path) {
  std::filebuf buffer;
  return buffer.open(path, std::ios::in) != nullptr;
}
