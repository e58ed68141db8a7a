#pragma once
// A folder listed by its path, following a link at its name.
#include <dirent.h>

inline int Count(const char* path) {
  DIR* folder = opendir(path);
  if (!folder) return -1;
  int count = 0;
  while (readdir(folder)) ++count;
  closedir(folder);
  return count;
}
