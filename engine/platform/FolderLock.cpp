#include "engine/platform/FolderLock.h"

#include "engine/core/Log.h"

#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace engine {

FolderLock::FolderLock(const FileStore& files) : folder_(files.Folder("")) {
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
    if (const int removed = folder_.RemoveLeftTemporaries())
      Log::Warning("files: removed {} temporary file{} that runs killed while they wrote left in {}", removed,
                   removed == 1 ? "" : "s", files.root().string());
  } else if (errno == EWOULDBLOCK) {
    state_ = State::Busy;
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
