#pragma once
// A descriptor opened by a name relative to the current folder.
#include <fcntl.h>

inline int OpenHere(const char* name) { return openat(AT_FDCWD, name, O_RDONLY); }
