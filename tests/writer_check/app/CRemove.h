#pragma once
// C's remove, spelt through std.
#include <cstdio>
#include <string>

inline bool Forget(const std::string& path) { return std::remove(path.c_str()) == 0; }
