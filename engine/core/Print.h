#pragma once
// Every print of the engine and its programs goes through here: it never
// throws, and a stream a write has failed on is written to no more. A reader
// gone (EPIPE) stops only the printing; any other failure (a full disk) is
// output lost, kept with the lines it cost so that the program can tell it.
#include <cstddef>
#include <cstdio>
#include <string_view>

namespace engine {

void Print(std::FILE* out, std::string_view text);

struct PrintLoss {
  size_t lines = 0;  // the lines printed to the stream once it had failed, that one included
  int error = 0;     // the errno of its failure
};

// Flushes the stream and says what of it was lost to a failure other than
// its reader gone; no lines when nothing was.
PrintLoss PrintLost(std::FILE* out);

}  // namespace engine
