#pragma once
// A file's mode changed by path.
#include <sys/stat.h>

inline void Protect(const char* path) { ::chmod(path, 0600); }
