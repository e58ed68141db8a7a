#include "app/DesktopSignals.h"

namespace {

volatile std::sig_atomic_t sCaught = 0;

// Only async-signal-safe calls here.
void OnSignal(int signal) {
  if (sCaught != 0) {
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    return;
  }
  sCaught = signal;
}

void Install(int signal, struct sigaction& previous) {
  struct sigaction action {};
  action.sa_handler = &OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(signal, &action, &previous);
}

}  // namespace

DesktopSignals::DesktopSignals() {
  sCaught = 0;
  Install(SIGINT, previousInt_);
  Install(SIGTERM, previousTerm_);
}

DesktopSignals::~DesktopSignals() {
  sigaction(SIGINT, &previousInt_, nullptr);
  sigaction(SIGTERM, &previousTerm_, nullptr);
}

int DesktopSignals::Caught() { return sCaught; }

const char* DesktopSignals::Name(int signal) {
  switch (signal) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
  }
  return "a signal";
}
