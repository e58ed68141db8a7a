#pragma once
// An advisory lock on a data folder, held while it lives, so that a second
// process on the same folder learns of the first before it writes anything.
// It is flock on the folder itself, through the store's held descriptor: no
// name in the folder can be removed or replaced to let a second process in,
// and a folder that cannot be written is locked too. The system lets it go
// when the process ends, however it ends (a kill too). A ".lock" file earlier
// versions locked may be left in the folder; it is never opened. Any account
// that can read the folder can take the lock too (a folder the program makes
// is of mode 0700, so none can): where it is held, who holds it is read from
// the system's list of locks, so a run can say what keeps it out. Once held,
// the temporary files of writes a killed run left are removed (see
// StoreFolder::RemoveLeftTemporaries), with one warning.
#include <sys/types.h>

#include <optional>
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
  // Where killed runs' temporaries are looked for: only among the folder's
  // own names (a folder the program writes only at its top), or in the
  // folders below it too.
  enum class Sweep { Top, Below };
  // The process that holds the lock, as the system's list of locks names it.
  struct Holder {
    pid_t pid = 0;
    uid_t user = 0;
    bool sameProgram = false;  // it runs the very program file this process runs
  };

  // Tries once, without waiting.
  FolderLock(const FileStore& files, Sweep sweep);

  State state() const { return state_; }
  // Why the lock is not held, when it is Failed.
  const std::string& problem() const { return problem_; }
  // Who holds it, when it is Busy and the system says (none in a process
  // space the holder is not seen in, or without /proc).
  const std::optional<Holder>& holder() const { return holder_; }
  // Whether the store works in the very folder this lock holds (a second
  // lock on it from the same process would find it busy).
  bool Holds(const FileStore& files) const;

 private:
  // Closing it lets the lock go.
  StoreFolder folder_;
  State state_ = State::Failed;
  std::string problem_;
  std::optional<Holder> holder_;
};

}  // namespace engine
