#pragma once
// A folder of game code the build lists: its reads are read too.
#include <fstream>
#include <string>

inline int Best(const std::string& path) {
  int best = 0;
  std::ifstream(path) >> best;
  return best;
}
