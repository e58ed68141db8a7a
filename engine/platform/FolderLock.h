#pragma once
// An advisory lock on a data folder, held while it lives, so that a second
// process on the same folder learns of the first before it writes anything.
// It is flock on a lock file in the folder, opened without following a link;
// the system lets it go when the process ends, however it ends (a kill too).
#include "engine/platform/FileStore.h"

namespace engine {

class FolderLock {
 public:
  static constexpr const char* kFileName = ".lock";
  enum class State {
    Held,
    Busy,    // another process holds it
    Failed,  // the lock file cannot be opened (a link, a read-only folder)
  };

  // Tries once, without waiting.
  explicit FolderLock(const FileStore& files);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  State state() const { return state_; }

 private:
  int fd_ = -1;
  State state_ = State::Failed;
};

}  // namespace engine
