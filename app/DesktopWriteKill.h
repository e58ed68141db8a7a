#pragma once
// The desktop edition's kill at a store write, turned on by the setting
// "desktop.killAtWrite" (a number N): the process kills itself with SIGKILL
// just before the Nth write SQLite makes to the preferences store's files
// (the database, its journal and its shared memory), so a crash test can
// stop it inside a commit. It counts from the store's opening. The setting
// comes only from the command line (see Settings::Source).
#include <optional>
#include <string>

class DesktopWriteKill {
 public:
  static constexpr const char* kSetting = "desktop.killAtWrite";

  // Arms the kill when the setting is set, before the store opens. Returns
  // the reason when the setting is not a whole number of writes from 1.
  static std::optional<std::string> Arm();
};
