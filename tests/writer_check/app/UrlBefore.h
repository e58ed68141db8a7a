#pragma once
// A stream on a line with "//" earlier, inside a string.
#include <fstream>
#include <string>

inline void Link(const std::string& path) { const char* site = "https://example.org/"; std::ofstream(path) << site; }
