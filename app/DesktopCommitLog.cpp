/*
 * Writes the preferences store's commits to a file, one JSON line per change and stage. Open has
 * to succeed first: it checks the path, opens the parent folder and keeps it in folder_, which
 * also serves as the "log is open" flag for Observe and the destructor. Observe then gives the
 * store a callback that captures this object's pointer, so the destructor has to take the callback
 * away before the members go.
 */
#include "app/DesktopCommitLog.h"

#include <fmt/format.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <variant>

#include "app/DesktopNativeLibrary.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/platform/FileStore.h"
#include "engine/platform/OwnFolder.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Settings.h"

namespace {

const bool kSettingDeclared = engine::Settings::Declare(
    DesktopCommitLog::kSetting, "a file the desktop edition appends each preferences commit to (for crash tests)",
    engine::Settings::Source::CommandLineOnly);

engine::Json ValueJson(const engine::PrefsValue* value) {
  if (!value) return nullptr;
  if (const auto* i = std::get_if<std::int32_t>(value)) return *i;
  // Widening to double loses nothing, so a reader that narrows the number again gets the same
  // float back.
  if (const auto* f = std::get_if<float>(value)) return static_cast<double>(*f);
  if (const auto* s = std::get_if<std::string>(value)) return *s;
  return nullptr;
}

}  // namespace

// A FIFO would hold the start-up for ever, and a link could lead anywhere.
std::optional<std::string> DesktopCommitLog::Open() {
  const std::optional<std::string> path = engine::Settings::Get(kSetting);
  if (!path) return std::nullopt;
  const std::filesystem::path file(*path);
  // A bare name such as "commits.jsonl" has no parent path, so the working directory stands in for
  // it.
  const std::filesystem::path parent = file.has_parent_path() ? file.parent_path() : ".";
  if (!file.has_filename()) return fmt::format("the commit log {} names no file", *path);
  std::string problem;
  const int folder = engine::OpenOwnFolder(parent, false, problem);
  if (folder < 0)
    return fmt::format("the commit log {} cannot be opened: its folder {} {}", *path, parent.string(), problem);
  folder_ = std::make_unique<engine::FileStore>(parent, folder);
  // Said before the run; every line's append refuses such a file anyway.
  if (const std::optional<std::string> kind =
          engine::FileStore::EntryProblem(file, std::numeric_limits<std::uint64_t>::max())) {
    // A refused file must leave folder_ empty, or Observe would go on to register a callback for
    // it.
    folder_.reset();
    return fmt::format("the commit log {} cannot be opened: it is not a regular file of its own ({}{})", *path, *kind,
                       kind->ends_with("symbolic link") ? ", which is not followed" : "");
  }
  path_ = *path;
  name_ = file.filename().string();
  return std::nullopt;
}

void DesktopCommitLog::Observe() {
  engine::PrefsStore* store = engine::Prefs::store();
  if (!folder_ || !store) return;
  // The store tells every change of one commit before it is written, then
  // every one once it is committed: a "begin" after a "done" (or the first
  // one) opens the next commit.
  store->SetCommitObserver([this, commit = 0, open = false](bool committed, std::string_view key,
                                                            const engine::PrefsValue* value) mutable {
    // A batch of two changes arrives as begin, begin, done, done: the first begin raises commit
    // from 0 to 1, the second finds open set and keeps 1, and the next batch's first begin makes
    // it 2.
    if (!committed && !open) ++commit;
    open = !committed;
    const engine::Json line = {{"stage", committed ? "done" : "begin"},
                               {"commit", commit},
                               {"key", key},
                               {"value", ValueJson(value)},
                               {"events", DesktopNativeLibrary::writtenLines()}};
    // The indent of -1 keeps the JSON on one line, and the replace handler swaps bytes that are
    // not UTF-8 for a substitute character, where the default handler would throw into the store's
    // commit.
    if (folder_->AppendLine(name_, line.dump(-1, ' ', false, engine::Json::error_handler_t::replace))) return;
    if (unwritten_++ == 0)
      engine::Log::Error("a commit was not logged: the commit log {} cannot be written (is the disk full?); the lines "
                         "lost are counted in the summary",
                         path_);
  });
}

DesktopCommitLog::~DesktopCommitLog() {
  // Without an open folder Observe registered nothing, so the store's observer is left alone.
  if (!folder_) return;
  if (engine::PrefsStore* store = engine::Prefs::store()) store->SetCommitObserver(nullptr);
}
