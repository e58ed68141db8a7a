#pragma once
// A command run through the shell.
#include <cstdlib>
#include <string>

inline void Wipe(const std::string& folder) { std::system(("rm -rf " + folder).c_str()); }
