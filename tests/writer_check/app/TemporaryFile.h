#pragma once
// A temporary file the C library makes where it likes.
#include <cstdio>

inline std::FILE* Scratch() { return std::tmpfile(); }
