#pragma once
// One run of the desktop edition: checks its folders and settings before
// anything runs, boots the game from the first scene, steps it for the
// given game time (as fast as it can, or paced to the wall clock), ends
// through the application's quit path so the quit hooks run, and prints a
// summary. The exit status tells whether the start-up reached "GameScene",
// whether the played levels were all played, whether every check the run
// made held and no exception was contained, and whether the run's data, and
// the pictures and commit log it was asked for, were all written.
// A quitting signal (see DesktopSignals) ends it through the same quit path.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/DesktopCommitLog.h"
#include "app/DesktopOptions.h"

namespace engine {
class Engine;
class FileStore;
class FolderLock;
}
class ScriptedPlayer;

class DesktopRun {
 public:
  static constexpr const char* kFirstScene = "Launch";
  static constexpr const char* kGameScene = "GameScene";

  DesktopRun(DesktopOptions options, std::FILE* out, std::FILE* err);
  ~DesktopRun();
  DesktopExit Run();
  // The signal that ended the run (through the quit path), else 0.
  int signal() const { return signal_; }

 private:
  // Why the folders cannot be used, or none. Opens the data folder and takes
  // its lock first: a folder another run holds is never written. Then the
  // pictures' folder, and its lock.
  std::optional<std::string> FolderProblem();
  bool LoadSettings() const;
  void Play(engine::Engine& engine);
  // The level, balances and buttons of the home screen, or empty when it is not up.
  static std::string HomeScreenState();
  // Ends the run early: the player is done, or the start-up went nowhere.
  bool PlayOver(const ScriptedPlayer* player) const;
  // Why "GameScene" was not reached.
  std::string StartupFailure() const;
  void PrintSummary() const;
  // The failed checks of the player and the contained exceptions, each named
  // (a contained exception once, with how often it came), and their count.
  std::vector<std::string> ChecksFailed() const;
  int ChecksFailedCount() const;
  // Why the run's preferences or analytics were not all written, or empty.
  std::string DataLoss() const;
  // What of the other files the run was asked to write (pictures, their
  // page, the commit log, its own output and errors) could not be written, or empty.
  std::string OutputLoss() const;
  // The lines of its output and errors lost to a failed write (a full disk,
  // not a reader gone), or empty.
  std::string StreamLoss() const;

  // What the summary reports, taken before the engine ends.
  struct Outcome {
    float gameTime = 0;
    int64_t frames = 0;
    double wallSeconds = 0;
    bool prefsSaved = true;  // the store writes to its file
    bool prefsWaiting = false;  // changes a failed write left unwritten
    size_t analyticsHeld = 0;  // events that waited for those changes, never sent
    int analyticsUnwritten = 0;  // events the analytics file refused
    std::string analyticsRefusal;  // what the analytics file is, when it is no file of its own
    bool applicationMade = false;
    int levelsPlayed = 0;
    int levelsWanted = 0;
    std::string playFailure;  // why the scripted player gave up; empty when it did not
    std::string passedOver;  // the levels passed over and why; empty when none was
    std::vector<std::string> checksFailed;  // each check the player made that failed
    std::string homeScreen;  // what the home screen shows at the end, when it is up
    int pictures = 0;  // taken, with their page
    int picturesUnwritten = 0;
    bool pageUnwritten = false;
    std::string earlierPictures;  // what the pictures' folder holds of an earlier run; empty: nothing
    size_t picturesMostHeld = 0;  // in memory at once, taken and not yet written
    size_t pictureBytesMostHeld = 0;
  };

  DesktopOptions options_;
  // The data folder, opened once and handed to the engine.
  std::shared_ptr<engine::FileStore> data_;
  // The pictures' folder, when asked for, opened as the data folder is.
  std::shared_ptr<engine::FileStore> pictures_;
  // Held for the whole run; the system lets it go if the process is killed.
  std::unique_ptr<engine::FolderLock> lock_;
  // The pictures' folder's, unless it is the data folder.
  std::unique_ptr<engine::FolderLock> picturesLock_;
  // Open for the whole run, so the store's last commits, as the engine ends, are logged too.
  DesktopCommitLog commitLog_;
  std::FILE* out_;
  std::FILE* err_;
  bool launched_ = false;  // the first scene was loaded
  bool quitEarly_ = false;  // the game quit before its time was up
  std::optional<float> reachedAt_;  // when "GameScene" was loaded
  std::string firstError_;  // the first error logged while the game ran
  int signal_ = 0;
  Outcome outcome_;
};
