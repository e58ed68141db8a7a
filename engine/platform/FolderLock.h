#pragma once
// An advisory lock on a data folder, held while it lives, so that a second
// process on the same folder learns of the first before it writes anything.
// It is flock on the folder itself, through the store's held descriptor: no
// name in the folder can be removed or replaced to let a second process in,
// and a folder that cannot be written is locked too. The system lets it go
// when the process ends, however it ends (a kill too). A ".lock" file earlier
// versions locked may be left in the folder; it is never opened. Once held,
// the temporary files of writes a killed run left are removed (see
// StoreFolder::RemoveLeftTemporaries), with one warning.
#include <string>

#include "engine/platform/FileStore.h"

namespace engine {

class FolderLock {
 public:
  enum class State {
    Held,
    Busy,    // another process holds it
    Failed,  // the system would not lock the folder (see problem())
  };

  // Tries once, without waiting.
  explicit FolderLock(const FileStore& files);

  State state() const { return state_; }
  // Why the lock is not held, when it is Failed.
  const std::string& problem() const { return problem_; }
  // Whether the store works in the very folder this lock holds (a second
  // lock on it from the same process would find it busy).
  bool Holds(const FileStore& files) const;

 private:
  // Closing it lets the lock go.
  StoreFolder folder_;
  State state_ = State::Failed;
  std::string problem_;
};

}  // namespace engine
