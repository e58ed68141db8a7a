#pragma once
// A C stream opened through a macro that renames the call.
#include <cstdio>

#define OPEN_FILE std::fopen

inline void Mark(const char* path) {
  if (std::FILE* file = OPEN_FILE(path, "w")) std::fclose(file);
}
