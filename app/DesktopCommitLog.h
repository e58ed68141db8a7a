#pragma once
// The desktop edition's log of the preferences store's commits, turned on by
// the setting "desktop.commitLog" (a file path): one JSON line before each
// change is written ({"stage": "begin", ...}) and one once it is committed
// ({"stage": "done", ...}), with the key and the value (null when deleted;
// the key "" when every key was deleted). "commit" numbers the commits of a
// run from 1: the changes of one batch share it and reach the file all
// together or not at all. "events" counts the analytics lines written so far
// in the run, which places each event among the commits. Each line is
// appended with one write, so a killed process leaves only whole lines, and
// a crash test knows what the store must hold afterwards. The file must be a
// regular one in a folder of the user's own (opened as the data folder is),
// reached through no link; a line that cannot be written is counted.
#include <memory>
#include <optional>
#include <string>

namespace engine {
class FileStore;
}

class DesktopCommitLog {
 public:
  DesktopCommitLog() = default;
  // Stops logging the commits of the bound store.
  ~DesktopCommitLog();
  DesktopCommitLog(const DesktopCommitLog&) = delete;
  DesktopCommitLog& operator=(const DesktopCommitLog&) = delete;

  static constexpr const char* kSetting = "desktop.commitLog";

  // Opens the file the setting names, when it is set, before anything runs:
  // the reason when it cannot be used.
  std::optional<std::string> Open();
  // Logs the commits of the engine's bound store from now on, when open.
  void Observe();
  // The file, when open, and the lines that could not be written to it.
  const std::string& path() const { return path_; }
  int unwritten() const { return unwritten_; }

 private:
  std::unique_ptr<engine::FileStore> folder_;
  std::string path_, name_;
  int unwritten_ = 0;
};
