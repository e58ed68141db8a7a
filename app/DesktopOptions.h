#pragma once
// The desktop edition's command line.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// What the program's exit status says.
enum class DesktopExit : int {
  Ok = 0,           // "GameScene" was reached and the run ended
  Usage = 1,        // a wrong option or setting
  Folders = 2,      // the data or resources folder cannot be used
  NoGameScene = 3,  // the start-up did not reach "GameScene"
  PlayFailed = 4,   // the scripted player did not finish its levels
  DataNotSaved = 5,  // the run ended, but what it was asked to write could not all be written
  ChecksFailed = 6,  // the run ended, but a check it makes of the game failed or an exception was contained
  // SIGHUP, SIGINT, SIGQUIT or SIGTERM ends the run through the quit path,
  // then the program with 128 + the signal (129, 130, 131, 143).
};

struct DesktopOptions {
  double seconds = 5;  // game time to run; with play, the most it may take
  int fps = 60;
  bool realtime = false;  // pace frames to the wall clock
  // The scripted player: plays levels from the home screen's first touch.
  bool play = false;
  int levels = 0;  // levels to play; 0: one of each level row
  std::filesystem::path pictures;  // where the player writes its pictures; empty: none
  int pictureWidth = 0, pictureHeight = 0;  // the pictures' size; 0: the screen's
  uint32_t seed = 1;  // of the game's random numbers
  std::filesystem::path data;  // empty: there is none (no home folder), which the run refuses
  // The data folder starts empty: a played run without --data begins as a
  // new player in a folder of its own, so the same seed plays the same way.
  bool freshData = false;
  std::filesystem::path resources;  // empty: the repository's
  std::filesystem::path settingsFile;
  std::vector<std::string> overrides;  // "key=value", after the file

  // The data folder used when none is given, and the one of played runs:
  // in XDG_DATA_HOME when it is an absolute path (a relative one is ignored,
  // as the base-directory rules say), else in the user's home folder (from
  // the account database when HOME is not set); none without a home.
  static std::optional<std::filesystem::path> DefaultDataFolder();
  static std::optional<std::filesystem::path> DefaultPlayFolder();
  // Reads the command line into options. Gives the exit status when the
  // program should end here: after --help (Ok), or with a wrong option
  // (Usage, its reason written to err).
  static std::optional<DesktopExit> Parse(int argc, const char* const* argv, DesktopOptions& options, std::FILE* out,
                                          std::FILE* err);
};
