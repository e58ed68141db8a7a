// The desktop edition: boots the game headless, plays it and prints what
// happens, frame by frame, until the given game time has passed.
#include <cstdio>

#include "app/DesktopOptions.h"
#include "app/DesktopRun.h"

int main(int argc, char** argv) {
  DesktopOptions options;
  if (const auto exit = DesktopOptions::Parse(argc, argv, options, stdout, stderr)) return static_cast<int>(*exit);
  return static_cast<int>(DesktopRun(std::move(options), stdout, stderr).Run());
}
