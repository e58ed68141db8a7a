#pragma once
// A folder of game code the build lists: its writes are read too.
#include <fstream>
#include <string>

inline void Tally(const std::string& path, int count) { std::ofstream(path) << count; }
