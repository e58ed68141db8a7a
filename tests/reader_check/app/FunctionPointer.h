#pragma once
// An open taken as a pointer and called through it.
#include <fcntl.h>

inline int OpenThrough(const char* path) {
  int (*const opener)(const char*, int, ...) = ::open;
  return opener(path, O_RDONLY);
}
