#pragma once
// SIGINT and SIGTERM as the platform's quit: while an instance lives, either
// signal only sets a flag, and the frame loop that reads it ends the run
// through the application's quit path (its hooks, the last store write, the
// summary). A second signal, if the quit itself hangs, ends the process.
#include <csignal>

class DesktopSignals {
 public:
  DesktopSignals();
  ~DesktopSignals();
  DesktopSignals(const DesktopSignals&) = delete;
  DesktopSignals& operator=(const DesktopSignals&) = delete;

  // The signal caught since the instance was made, or 0.
  static int Caught();
  // "SIGINT", "SIGTERM".
  static const char* Name(int signal);

 private:
  struct sigaction previousInt_ {};
  struct sigaction previousTerm_ {};
};
