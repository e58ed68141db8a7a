#pragma once
// A folder the build does not list as code that ships: never read.
#include <fstream>
#include <string>

inline void WriteFixture(const std::string& path) { std::ofstream(path) << "fixture"; }
