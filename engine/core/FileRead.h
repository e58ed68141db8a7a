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

// Only a regular file is read (a FIFO or device never blocks the caller);
// one that grows while it is read is held to the bound too.
FileRead ReadFileWithin(const std::filesystem::path& file, std::uint64_t maxBytes);

}  // namespace engine
