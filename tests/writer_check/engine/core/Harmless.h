#pragma once
// Reads and look-alikes, never reported: a std::ofstream in a comment, the
// algorithms std::remove and std::copy, a read by path, a member named
// truncate, a descriptor opened only for reading.
#include <fcntl.h>

#include <algorithm>
#include <fstream>
#include <vector>

struct Settings {
  bool truncate = false;
};

inline int Harmless(std::vector<int>& values, const char* path, Settings& settings) {
  values.erase(std::remove(values.begin(), values.end(), 0), values.end());
  std::vector<int> copied(values.size());
  std::copy(values.begin(), values.end(), copied.begin());
  std::ifstream in(path, std::ios::binary);
  settings.truncate = true;
  return ::open(path, O_RDONLY | O_CLOEXEC);
}
