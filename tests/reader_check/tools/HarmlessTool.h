#pragma once
// A folder the build does not list as code that ships: never read.
#include <fstream>
#include <string>

inline std::string ReadFixture(const std::string& path) {
  std::string text;
  std::getline(std::ifstream(path), text);
  return text;
}
