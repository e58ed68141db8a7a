#pragma once
// A descriptor opened by path for reading, its flags wrapped onto the next line.
#include <fcntl.h>

#include <string>

inline int OpenAsset(const std::string& folder, const std::string& name) {
  return ::open((folder + "/" + name).c_str(),
                O_RDONLY | O_CLOEXEC);
}
