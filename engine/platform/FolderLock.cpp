#include "engine/platform/FolderLock.h"

#include "engine/core/FileRead.h"
#include "engine/core/Log.h"

#include <fmt/format.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <sstream>

namespace engine {
namespace {

// The system's list of locks is a line a lock: it is read within a bound all the same.
constexpr std::uint64_t kMostLockListBytes = std::uint64_t{4} << 20;

// The process holding a lock on the file of that status, from the system's
// list ("1: FLOCK  ADVISORY  WRITE 1234 fe:00:5678 0 EOF"); none when no
// line names it with a process this one can see.
std::optional<FolderLock::Holder> FindHolder(const struct stat& locked) {
  const FileRead list = ReadFileWithin("/proc/locks", kMostLockListBytes);
  if (!list.bytes) return std::nullopt;
  const std::string file = fmt::format("{:02x}:{:02x}:{}", major(locked.st_dev), minor(locked.st_dev), locked.st_ino);
  std::istringstream lines(*list.bytes);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::string number, kind, advisory, access, pid, at;
    // A waiting lock's line ("1: -> FLOCK ...") holds nothing.
    if (!(fields >> number >> kind >> advisory >> access >> pid >> at) || kind != "FLOCK" || at != file) continue;
    FolderLock::Holder holder;
    struct stat process {};
    // A holder in a process space this one does not see shows as no process.
    if (std::from_chars(pid.data(), pid.data() + pid.size(), holder.pid).ec != std::errc() || holder.pid <= 0 ||
        ::stat(fmt::format("/proc/{}", holder.pid).c_str(), &process) != 0)
      return std::nullopt;
    holder.user = process.st_uid;
    struct stat program {}, own {};
    holder.sameProgram = ::stat(fmt::format("/proc/{}/exe", holder.pid).c_str(), &program) == 0 &&
                         ::stat("/proc/self/exe", &own) == 0 && program.st_dev == own.st_dev &&
                         program.st_ino == own.st_ino;
    return holder;
  }
  return std::nullopt;
}

}  // namespace

FolderLock::FolderLock(const FileStore& files, Sweep sweep) : folder_(files.Folder("")) {
  if (!folder_) {
    problem_ = "the folder is not open";
    return;
  }
  int locked;
  do {
    locked = ::flock(folder_.fd_, LOCK_EX | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  if (locked == 0) {
    state_ = State::Held;
    // No run of the program writes here now but this one, which has not begun to.
    if (const int removed = folder_.RemoveLeftTemporaries(sweep == Sweep::Below))
      Log::Warning("files: removed {} temporary file{} that runs killed while they wrote left in {}", removed,
                   removed == 1 ? "" : "s", files.root().string());
  } else if (errno == EWOULDBLOCK) {
    state_ = State::Busy;
    struct stat status {};
    if (::fstat(folder_.fd_, &status) == 0) holder_ = FindHolder(status);
  } else {
    problem_ = std::strerror(errno);
  }
}

bool FolderLock::Holds(const FileStore& files) const {
  const StoreFolder other = files.Folder("");
  struct stat held {}, asked {};
  return state_ == State::Held && other && ::fstat(folder_.fd_, &held) == 0 && ::fstat(other.fd_, &asked) == 0 &&
         held.st_dev == asked.st_dev && held.st_ino == asked.st_ino;
}

}  // namespace engine
