#include "app/DesktopSignals.h"

#include <atomic>

#include "engine/platform/Application.h"

namespace {

// Set from a handler on whichever thread the signal reaches.
std::atomic<int> sCaught = 0;
static_assert(std::atomic<int>::is_always_lock_free, "a signal handler may only touch a lock-free atomic");

// Only async-signal-safe work here: the first quitting signal is kept, later
// ones wait for the quit it started.
void OnSignal(int signal) {
  if (signal == SIGPIPE) return;
  int none = 0;
  sCaught.compare_exchange_strong(none, signal);
  engine::Application::RequestQuit();
}

}  // namespace

void DesktopSignals::Install() {
  sCaught = 0;
  engine::Application::ClearQuitRequest();
  sigset_t handled;
  sigemptyset(&handled);
  for (const int signal : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE}) {
    struct sigaction action {};
    action.sa_handler = &OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, nullptr);
    sigaddset(&handled, signal);
  }
  // Ignored, a file-size limit (a shell's ulimit -f) fails the write at it
  // with EFBIG, which the writers count, instead of ending the process.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGXFSZ, &ignore, nullptr);
  sigprocmask(SIG_UNBLOCK, &handled, nullptr);
}

int DesktopSignals::Caught() { return sCaught; }

const char* DesktopSignals::Name(int signal) {
  switch (signal) {
    case SIGHUP: return "SIGHUP";
    case SIGINT: return "SIGINT";
    case SIGQUIT: return "SIGQUIT";
    case SIGTERM: return "SIGTERM";
  }
  return "a signal";
}
