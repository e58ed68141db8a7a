#pragma once
// A whole file read within a bound: what its kind of file can sensibly hold,
// so a file made huge (`truncate -s 6G`) costs a message, not the memory.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

struct FileRead {
  std::optional<std::string> bytes;  // none when it could not be read
  bool tooLarge = false;             // it holds more than the bound
  std::string problem;               // why it could not be read, for messages
};

// What an entry of that mode is when it is no regular file ("it is a FIFO, not a file").
std::string NotAFile(unsigned mode);

// Only a regular file is read (a FIFO or device never blocks the caller);
// one that grows while it is read is held to the bound too. Without
// followLink, a link at the file's own name is not read.
FileRead ReadFileWithin(const std::filesystem::path& file, std::uint64_t maxBytes, bool followLink = true);
// The same for a single name in a folder held open, never following a link there.
FileRead ReadFileAt(int folder, const std::string& name, std::uint64_t maxBytes);

}  // namespace engine
