#pragma once
// Every print of the engine and its programs goes through here: it never
// throws, and a stream a write has failed on (its reader gone: EPIPE) is
// written to no more, so a closed output stops only the printing.
#include <cstdio>
#include <string_view>

namespace engine {

void Print(std::FILE* out, std::string_view text);

}  // namespace engine
