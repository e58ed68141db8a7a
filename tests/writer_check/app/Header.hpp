#pragma once
// A header of another extension.
#include <fstream>
#include <string>

inline void Note(const std::string& path) { std::ofstream(path) << "note"; }
