#pragma once
// A file read through a stream by path.
#include <fstream>
#include <iterator>
#include <string>

inline std::string Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
