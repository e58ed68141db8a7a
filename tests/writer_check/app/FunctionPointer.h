#pragma once
// An open taken as a pointer and called through it.
#include <fcntl.h>

inline int Truncate(const char* path) {
  auto f = &::open;
  return f(path, O_WRONLY | O_TRUNC, 0);
}
