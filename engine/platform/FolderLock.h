#pragma once
// An advisory lock on a data folder, held while it lives, so that a second
// process on the same folder learns of the first before it writes anything.
// It is flock on a lock file in the folder, opened relative to the store's
// held root without following a link; the system lets it go when the
// process ends, however it ends (a kill too).
#include <string>

#include "engine/platform/FileStore.h"

namespace engine {

class FolderLock {
 public:
  static constexpr const char* kFileName = ".lock";
  enum class State {
    Held,
    Busy,        // another process holds it
    Unwritable,  // the folder cannot be written at all, so nothing is written there
    Failed,      // the lock file was made unusable (a folder, a link, another's read-only file...)
  };

  // Tries once, without waiting.
  explicit FolderLock(const FileStore& files);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  State state() const { return state_; }
  // Why the lock is not held, when it is Failed.
  const std::string& problem() const { return problem_; }

 private:
  int fd_ = -1;
  State state_ = State::Failed;
  std::string problem_;
};

}  // namespace engine
