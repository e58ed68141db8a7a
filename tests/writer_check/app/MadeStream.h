#pragma once
// A stream made on the heap: the name is followed by ">".
#include <fstream>
#include <memory>
#include <string>

inline std::unique_ptr<std::ostream> MakeOutput(const std::string& path) {
  return std::make_unique<std::ofstream>(path);
}
