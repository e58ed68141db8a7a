#include "engine/platform/FolderLock.h"

#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

FolderLock::FolderLock(const FileStore& files) {
  fd_ = files.OpenFile(kFileName, &problem_);
  if (fd_ < 0) {
    // Only a folder nothing can be written to may go unlocked: the game then writes nothing there.
    if (!files.Writable()) {
      state_ = State::Unwritable;
      problem_.clear();
    }
    return;
  }
  int locked;
  do {
    locked = ::flock(fd_, LOCK_EX | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  if (locked == 0) {
    state_ = State::Held;
  } else if (errno == EWOULDBLOCK) {
    state_ = State::Busy;
  } else {
    problem_ = std::strerror(errno);
  }
}

// Closing the file lets the lock go.
FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace engine
