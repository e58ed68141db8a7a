/*
 * Arm swaps SQLite's write and pwrite64 calls for wrappers that count down and then pass the call
 * on, so the process dies by SIGKILL just before a chosen write. Both wrappers share the one count
 * in gLeft, whichever call SQLite picks.
 */
#include "app/DesktopWriteKill.h"

#include <fmt/format.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/types.h>
#include <unistd.h>

#include <charconv>
#include <cstdint>

#include "engine/core/Engine.h"
#include "engine/platform/Settings.h"

namespace {

const bool kSettingDeclared = engine::Settings::Declare(
    DesktopWriteKill::kSetting,
    "the desktop edition kills itself just before its Nth write to the preferences store (for crash tests)",
    engine::Settings::Source::CommandLineOnly);

using Write = ssize_t (*)(int, const void*, size_t);
using PositionedWrite = ssize_t (*)(int, const void*, size_t, off64_t);

// SQLite's file layer on this system calls these two to write.
Write gWrite = nullptr;
PositionedWrite gPositionedWrite = nullptr;
std::uint64_t gLeft = 0;  // writes until the kill; 0 when disarmed

// With N = 3 the first two writes leave gLeft at 1 and go through; the third takes it to 0 and
// raises the signal before its data is passed on.
void Count() {
  if (gLeft > 0 && --gLeft == 0) ::raise(SIGKILL);
}

ssize_t CountedWrite(int fd, const void* data, size_t size) {
  Count();
  return gWrite(fd, data, size);
}

ssize_t CountedPositionedWrite(int fd, const void* data, size_t size, off64_t at) {
  Count();
  return gPositionedWrite(fd, data, size, at);
}

// The file layer keeps the counting calls; only the count is reset.
const bool kResetRegistered = engine::Engine::AddProcessReset([] { gLeft = 0; });

}  // namespace

std::optional<std::string> DesktopWriteKill::Arm() {
  const std::optional<std::string> value = engine::Settings::Get(kSetting);
  if (!value) return std::nullopt;
  std::uint64_t n = 0;
  const auto [end, error] = std::from_chars(value->data(), value->data() + value->size(), n);
  // from_chars stops at the first character it can't use, so '12x' is refused by the end check;
  // '0' parses but would mean disarmed.
  if (error != std::errc() || end != value->data() + value->size() || n == 0)
    return fmt::format("{} must be a whole number of writes from 1, not '{}'", kSetting, *value);
  sqlite3_vfs* files = sqlite3_vfs_find(nullptr);
  // Hooked once per process: a second lookup would return the counting functions themselves, which
  // would then call themselves without end.
  if (!gWrite) {
    gWrite = reinterpret_cast<Write>(files->xGetSystemCall(files, "write"));
    gPositionedWrite = reinterpret_cast<PositionedWrite>(files->xGetSystemCall(files, "pwrite64"));
    if (!gWrite || !gPositionedWrite) return fmt::format("{} is not supported by this SQLite", kSetting);
    files->xSetSystemCall(files, "write", reinterpret_cast<sqlite3_syscall_ptr>(&CountedWrite));
    files->xSetSystemCall(files, "pwrite64", reinterpret_cast<sqlite3_syscall_ptr>(&CountedPositionedWrite));
  }
  gLeft = n;
  return std::nullopt;
}
