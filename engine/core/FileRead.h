#pragma once
// The one reader of files by path: a whole file read within a bound (what its
// kind of file can sensibly hold, so a file made huge (`truncate -s 6G`) costs
// a message, not the memory), or opened for reading in parts. Each is opened
// without blocking and without following a link, then judged on the opened
// descriptor itself, so what is read is what was judged.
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

// A file opened for reading in parts; the caller owns the descriptor.
struct FileOpen {
  int fd = -1;             // -1 when it could not be opened
  std::uint64_t size = 0;  // what it held when it was judged
  bool tooLarge = false;   // it holds more than the bound
  std::string problem;     // why it could not be opened, for messages
};

// What an entry of that mode is when it is no regular file ("it is a FIFO, not a file").
std::string NotAFile(unsigned mode);

// Only a regular file is read (a FIFO or device never blocks the caller, a
// link at the file's own name is not read); one that grows while it is read
// is held to the bound too.
FileRead ReadFileWithin(const std::filesystem::path& file, std::uint64_t maxBytes);
// The same for a single name in a folder held open.
FileRead ReadFileAt(int folder, const std::string& name, std::uint64_t maxBytes);
// The same judgement, for a caller that reads only the parts it needs.
FileOpen OpenFileWithin(const std::filesystem::path& file, std::uint64_t maxBytes);

}  // namespace engine
