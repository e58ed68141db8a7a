#pragma once
// A stream on a line with "//" earlier, inside a string.
#include <fstream>
#include <string>

inline bool Cached(const std::string& path) { const char* site = "https://example.org/"; return std::ifstream(path) && site; }
