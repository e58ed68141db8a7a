#pragma once
// A C stream opened through a macro that renames the call.
#include <cstdio>

#define READ_FILE fopen

inline int Peek(const char* path) {
  std::FILE* file = READ_FILE(path, "r");
  return file ? std::fclose(file) : -1;
}
