#pragma once
// A command whose output goes to a file.
#include <cstdio>

inline void Sort() {
  if (FILE* pipe = popen("sort > sorted.txt", "w")) pclose(pipe);
}
