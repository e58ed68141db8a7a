#include "engine/platform/FolderLock.h"

#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace engine {

FolderLock::FolderLock(const FileStore& files) : fd_(files.OpenFile(kFileName)) {
  if (fd_ < 0) return;
  int locked;
  do {
    locked = ::flock(fd_, LOCK_EX | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  state_ = locked == 0 ? State::Held : errno == EWOULDBLOCK ? State::Busy : State::Failed;
}

// Closing the file lets the lock go.
FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace engine
