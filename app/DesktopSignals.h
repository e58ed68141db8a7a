#pragma once
// The signals that end a process by default and can be caught (SIGHUP,
// SIGINT, SIGQUIT, SIGTERM) as the platform's quit: once installed, each only
// sets a flag, and the frame loop that reads it ends the run through the
// application's quit path (its hooks, the last store write, the summary). A
// second signal waits for that quit as the first does. SIGPIPE only tells a
// write that its reader is gone: the write fails (EPIPE) and the game goes
// on. SIGXFSZ is ignored: a write past a file-size limit fails (EFBIG) and
// is counted as any failed write, so the run still ends by itself with its
// summary and a true status. main installs them first, and they stay for the
// process's life, so no signal finds it without them, not even while it
// exits (stdio flushing the summary, the sanitizers' checks); signals left
// blocked by whoever started it are let through.
#include <csignal>

class DesktopSignals {
 public:
  static void Install();
  // The first quitting signal caught since they were installed, or 0.
  static int Caught();
  // "SIGHUP", "SIGINT", "SIGQUIT", "SIGTERM".
  static const char* Name(int signal);
};
