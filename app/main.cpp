// The desktop edition: boots the game headless, plays it and prints what
// happens, frame by frame, until the given game time has passed.
#include <cstdio>

#include "app/DesktopOptions.h"
#include "app/DesktopRun.h"

int main(int argc, char** argv) {
  DesktopOptions options;
  if (const auto exit = DesktopOptions::Parse(argc, argv, options, stdout, stderr)) return static_cast<int>(*exit);
  DesktopRun run(std::move(options), stdout, stderr);
  const DesktopExit exit = run.Run();
  // Stopped by a signal, after the quit path: the status a shell gives a process the signal ended.
  return run.signal() != 0 ? 128 + run.signal() : static_cast<int>(exit);
}
