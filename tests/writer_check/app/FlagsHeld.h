#pragma once
// An open whose flags are held in a variable.
#include <fcntl.h>

inline int OpenLog(const char* path) {
  const int flags = O_WRONLY | O_APPEND | O_CREAT;
  return ::open(path, flags, 0644);
}
