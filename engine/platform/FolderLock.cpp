#include "engine/platform/FolderLock.h"

#include <sys/file.h>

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
  } else if (errno == EWOULDBLOCK) {
    state_ = State::Busy;
  } else {
    problem_ = std::strerror(errno);
  }
}

}  // namespace engine
