#pragma once
// A stream after a raw string that holds a lone quote.
#include <fstream>
#include <string>

inline void Quote(const std::string& path) { const char* quote = R"x(")x"; std::ofstream(path) << quote << "\n"; }
