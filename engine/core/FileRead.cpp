/*
 * Opens a regular file under a byte bound, then reads it whole or hands over the open descriptor.
 * The result of OpenToRead goes straight into Judge, which turns it into an owned descriptor with
 * a size or into a reason. ReadJudged takes that result, passes a refusal on unchanged, and closes
 * the descriptor however the read ends.
 */
#include "engine/core/FileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include <cerrno>
#include <cstring>

namespace engine {
namespace {

// Without blocking (a FIFO would wait for a writer) and without following a link.
int OpenToRead(int folder, const char* name) {
  // O_NOFOLLOW refuses a link only at the last part of name; links among the folders before it are
  // still followed.
  return ::openat(folder, name, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
}

std::string TooLarge(std::uint64_t maxBytes) {
  return fmt::format("it is larger than the {} bytes such a file may hold", maxBytes);
}

// The descriptor just opened, kept only when it is a regular file within the bound.
FileOpen Judge(int fd, std::uint64_t maxBytes) {
  // errno still belongs to openat here, so no call may come between the open and this line.
  if (fd < 0) return {-1, 0, false, errno == ELOOP ? "it is a symbolic link" : std::strerror(errno)};
  struct stat status {};
  std::string problem;
  bool tooLarge = false;
  if (::fstat(fd, &status) != 0) {
    problem = std::strerror(errno);
  } else if (!S_ISREG(status.st_mode)) {
    problem = NotAFile(status.st_mode);
  } else if (static_cast<std::uint64_t>(status.st_size) > maxBytes) {
    // The bound is inclusive: with maxBytes 100, a file of 100 bytes passes and one of 101 is
    // refused.
    tooLarge = true;
    problem = TooLarge(maxBytes);
  }
  // An empty problem means success, and the descriptor then passes to the caller unclosed.
  if (problem.empty()) return {fd, static_cast<std::uint64_t>(status.st_size), false, {}};
  ::close(fd);
  return {-1, 0, tooLarge, std::move(problem)};
}

FileRead ReadJudged(FileOpen opened, std::uint64_t maxBytes) {
  if (opened.fd < 0) return {std::nullopt, opened.tooLarge, std::move(opened.problem)};
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{opened.fd};
  std::string bytes;
  // Judge has already held size to maxBytes, so this reservation cannot exceed the bound.
  bytes.reserve(static_cast<std::size_t>(opened.size));
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = ::read(opened.fd, buffer, sizeof buffer);
    if (got == 0) return {std::move(bytes), false, {}};
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return {std::nullopt, false, std::strerror(errno)};
    bytes.append(buffer, static_cast<std::size_t>(got));
    // Checked after each append, so the string overshoots by at most one buffer of 65536 bytes.
    // With a bound of 100000, two full reads make 131072 and the read is refused.
    if (bytes.size() > maxBytes) return {std::nullopt, true, TooLarge(maxBytes)};
  }
}

}  // namespace

std::string NotAFile(unsigned mode) {
  if (S_ISDIR(mode)) return "it is a folder, not a file";
  if (S_ISFIFO(mode)) return "it is a FIFO, not a file";
  if (S_ISSOCK(mode)) return "it is a socket, not a file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device, not a file";
  return "it is not a regular file";
}

FileRead ReadFileWithin(const std::filesystem::path& file, std::uint64_t maxBytes) {
  return ReadJudged(OpenFileWithin(file, maxBytes), maxBytes);
}

FileRead ReadFileAt(int folder, const std::string& name, std::uint64_t maxBytes) {
  return ReadJudged(Judge(OpenToRead(folder, name.c_str()), maxBytes), maxBytes);
}

FileOpen OpenFileWithin(const std::filesystem::path& file, std::uint64_t maxBytes) {
  return Judge(OpenToRead(AT_FDCWD, file.c_str()), maxBytes);
}

}  // namespace engine
