#include "app/DesktopCommitLog.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <variant>

#include "app/DesktopNativeLibrary.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Settings.h"

namespace {

const bool kSettingDeclared = engine::Settings::Declare(
    DesktopCommitLog::kSetting, "a file the desktop edition appends each preferences commit to (for crash tests)",
    engine::Settings::Source::CommandLineOnly);

engine::Json ValueJson(const engine::PrefsValue* value) {
  if (!value) return nullptr;
  if (const auto* i = std::get_if<std::int32_t>(value)) return *i;
  if (const auto* f = std::get_if<float>(value)) return static_cast<double>(*f);
  if (const auto* s = std::get_if<std::string>(value)) return *s;
  return nullptr;
}

}  // namespace

bool AppendWhole(int fd, const std::string& text) {
  ssize_t written;
  do {
    written = ::write(fd, text.data(), text.size());
  } while (written < 0 && errno == EINTR);
  return written == static_cast<ssize_t>(text.size());
}

// A FIFO would hold the start-up for ever, and a link could lead anywhere.
std::optional<std::string> DesktopCommitLog::Open() {
  const std::optional<std::string> path = engine::Settings::Get(kSetting);
  if (!path) return std::nullopt;
  fd_ = ::open(path->c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
  if (fd_ < 0) {
    const int error = errno;
    return fmt::format("the commit log {} cannot be opened: {}", *path,
                       error == ELOOP ? "it is a symbolic link, which is not followed" : std::strerror(error));
  }
  struct stat status {};
  if (::fstat(fd_, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(fd_);
    fd_ = -1;
    return fmt::format("the commit log {} is not a regular file", *path);
  }
  return std::nullopt;
}

void DesktopCommitLog::Observe() const {
  engine::PrefsStore* store = engine::Prefs::store();
  if (fd_ < 0 || !store) return;
  // The store tells every change of one commit before it is written, then
  // every one once it is committed: a "begin" after a "done" (or the first
  // one) opens the next commit.
  store->SetCommitObserver([fd = fd_, commit = 0, open = false](bool committed, std::string_view key,
                                                                const engine::PrefsValue* value) mutable {
    if (!committed && !open) ++commit;
    open = !committed;
    const engine::Json line = {{"stage", committed ? "done" : "begin"},
                               {"commit", commit},
                               {"key", key},
                               {"value", ValueJson(value)},
                               {"events", DesktopNativeLibrary::writtenLines()}};
    if (!AppendWhole(fd, line.dump(-1, ' ', false, engine::Json::error_handler_t::replace) + "\n"))
      engine::Log::Error("a commit was not logged");
  });
}

DesktopCommitLog::~DesktopCommitLog() {
  if (fd_ < 0) return;
  if (engine::PrefsStore* store = engine::Prefs::store()) store->SetCommitObserver(nullptr);
  ::close(fd_);
}
