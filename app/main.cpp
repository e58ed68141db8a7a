// The desktop edition: boots the game headless, plays it and prints what
// happens, frame by frame, until the given game time has passed.
#include <cstdio>

#include "app/DesktopOptions.h"
#include "app/DesktopRun.h"
#include "app/DesktopSignals.h"

int main(int argc, char** argv) {
  // First, so that a signal at any moment of the run ends it through the quit path.
  DesktopSignals::Install();
  // Line by line, so that a reader of a pipe (`| head -1`, a test) sees each line when it happens.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  DesktopOptions options;
  if (const auto exit = DesktopOptions::Parse(argc, argv, options, stdout, stderr)) return static_cast<int>(*exit);
  DesktopRun run(std::move(options), stdout, stderr);
  const DesktopExit exit = run.Run();
  // Stopped by a signal, after the quit path: the status a shell gives a process the signal ended.
  return run.signal() != 0 ? 128 + run.signal() : static_cast<int>(exit);
}
