#pragma once
// A stream after a raw string that holds a lone quote.
#include <fstream>
#include <string>

inline bool Quoted(const std::string& path) { const std::string quote = R"(")"; return std::ifstream(path) && quote != "'"; }
