#include "engine/core/FileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include <cerrno>
#include <cstring>

namespace engine {
namespace {

FileRead Failed(std::string problem) { return {std::nullopt, false, std::move(problem)}; }

FileRead TooLarge(std::uint64_t maxBytes) {
  return {std::nullopt, true, fmt::format("it is larger than the {} bytes such a file may hold", maxBytes)};
}

}  // namespace

std::string NotAFile(unsigned mode) {
  if (S_ISDIR(mode)) return "it is a folder, not a file";
  if (S_ISFIFO(mode)) return "it is a FIFO, not a file";
  if (S_ISSOCK(mode)) return "it is a socket, not a file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device, not a file";
  return "it is not a regular file";
}

namespace {

FileRead ReadOpened(int fd, std::uint64_t maxBytes) {
  if (fd < 0) return Failed(std::strerror(errno));
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat status {};
  if (::fstat(fd, &status) != 0) return Failed(std::strerror(errno));
  if (!S_ISREG(status.st_mode)) return Failed(NotAFile(status.st_mode));
  if (static_cast<std::uint64_t>(status.st_size) > maxBytes) return TooLarge(maxBytes);
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(status.st_size));
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got == 0) return {std::move(bytes), false, {}};
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return Failed(std::strerror(errno));
    bytes.append(buffer, static_cast<std::size_t>(got));
    if (bytes.size() > maxBytes) return TooLarge(maxBytes);
  }
}

}  // namespace

FileRead ReadFileWithin(const std::filesystem::path& file, std::uint64_t maxBytes, bool followLink) {
  return ReadOpened(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | (followLink ? 0 : O_NOFOLLOW)), maxBytes);
}

FileRead ReadFileAt(int folder, const std::string& name, std::uint64_t maxBytes) {
  return ReadOpened(::openat(folder, name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW), maxBytes);
}

}  // namespace engine
