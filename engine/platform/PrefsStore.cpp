#include "engine/platform/PrefsStore.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <type_traits>

#include "engine/core/Contained.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"

namespace engine {

PrefsStore::PrefsStore(std::filesystem::path path, StoreFolder folder)
    : path_(std::move(path)), folder_(std::move(folder)) {
  Open();
}

// An unfinished batch is not written: its changes only make sense whole. What
// waits for a commit is not told any more: its listeners may be gone.
PrefsStore::~PrefsStore() {
  afterCommit_.clear();
  if (database_.writable() && batches_.empty() && (!pending_.empty() || pendingDeleteAll_)) Flush();
}

void PrefsStore::Open() {
  using Result = PrefsDatabase::OpenResult;
  // Through the held folder, the file SQLite opens by name is the one in it.
  const std::filesystem::path opened = folder_ ? std::filesystem::path(folder_.HeldPath(path_.filename().string())) : path_;
  Result result = database_.Open(opened, folder_.readOnly());
  bool carry = false;
  if (result == Result::Foreign) {
    Log::Warning("preferences file {} holds what the game never makes ({}); moving it aside and keeping its values "
                 "in a new file",
                 path_.string(), database_.foreign());
    const bool read = Load();
    database_.Close();
    carry = !values_.empty();
    // Cut short by the quit request, the file stays where it is, whole, for the next run.
    if (!read && Application::quitRequested())
      result = Result::Failed;
    else
      result = MoveAside() ? database_.Open(opened, folder_.readOnly()) : Result::Failed;
  } else if (result == Result::Damaged) {
    Log::Warning("preferences file {} is damaged; moving it aside and starting empty", path_.string());
    result = MoveAside() ? database_.Open(opened, folder_.readOnly()) : Result::Failed;
  }
  if (result == Result::Writable || result == Result::ReadOnly || result == Result::Detached) Load();
  if (result == Result::Writable && carry) Carry();
  if (result == Result::ReadOnly) {
    database_.Close();
    Log::Warning("preferences file {} cannot be written (a read-only file or folder, or a full disk); its values "
                 "are used, but changes will not be saved after this session",
                 path_.string());
  } else if (result == Result::Detached) {
    database_.Close();
    Log::Error("preferences file {} is not opened by its name: {}; its values are read through the folder held "
               "open and kept in memory for this session, and changes will not be saved",
               path_.string(), database_.refusal());
  } else if (result == Result::Refused) {
    Log::Error("preferences file {} is not opened: {}; values are kept in memory for this session and will not be "
               "saved",
               path_.string(), database_.refusal());
  } else if (result == Result::Link) {
    Log::Error("preferences file {} is reached through a symbolic link, which is not followed; values are kept in "
               "memory for this session and will not be saved",
               path_.string());
  } else if (result != Result::Writable) {
    Log::Error("preferences file {} cannot be used; values are kept in memory for this session and will not be saved",
               path_.string());
  }
}

bool PrefsStore::Load() {
  const bool whole = database_.Load([this](std::string key, PrefsValue value) {
    values_.insert_or_assign(std::move(key), std::move(value));
  });
  if (whole) return true;
  Log::Error("preferences file {} could not be read to its end: {}", path_.string(), database_.lastError());
  // What was not read would be written over with what the game then takes for it.
  if (Application::quitRequested() && database_.writable()) {
    database_.Close();
    Log::Warning("preferences: the quit request stopped the reading; changes will not be saved");
  }
  return false;
}

void PrefsStore::Carry() {
  for (const auto& [key, value] : values_) pending_.push_back(key);
  Flush();
}

// Every name is taken in the held folder, so no link at any of them is
// followed and nothing outside it is touched.
bool PrefsStore::MoveAside() {
  if (!folder_) folder_ = FileStore(path_.has_parent_path() ? path_.parent_path() : ".").Folder("");
  const std::string name = path_.filename().string();
  std::string target = name + ".damaged";
  for (int n = 1; folder_.Exists(target); ++n) target = fmt::format("{}.damaged.{}", name, n);
  if (!folder_.Rename(name, target)) {
    Log::Error("preferences: cannot move {} aside", path_.string());
    return false;
  }
  Log::Warning("preferences: the file is kept as {}", (path_.parent_path() / target).string());
  // A journal holds the damaged file's latest changes: it goes with it, never into the new store.
  for (const char* journal : {"-wal", "-journal"}) {
    const std::string own = name + journal;
    if (folder_.Exists(own) && !folder_.Rename(own, target + journal)) folder_.DeleteFile(own);
  }
  folder_.DeleteFile(name + "-shm");
  return true;
}

// Assigns in place, so rewriting a key of the same type allocates nothing.
template <typename T, typename V>
void PrefsStore::Keep(std::string_view key, V&& value) {
  size_t bytes = key.size();
  if constexpr (std::is_same_v<T, std::string>) bytes += value.size();
  // Refused whole: a row the file cannot hold would keep every later change out of it.
  if (bytes > PrefsDatabase::kMaxRowBytes) {
    Log::Error("preferences: {} bytes for the key {:?} are more than a value may hold ({}); it keeps what it held",
               bytes, key.substr(0, 64), PrefsDatabase::kMaxRowBytes);
    return;
  }
  Remember(key);
  auto found = values_.find(key);
  if (found == values_.end()) found = values_.emplace(std::string(key), PrefsValue()).first;
  if (T* held = std::get_if<T>(&found->second))
    *held = std::forward<V>(value);
  else
    found->second.emplace<T>(std::forward<V>(value));
  numbers_.Forget(key);
  Changed(key);
}

// The common case, one change with nothing waiting, is written at once. A
// store that cannot be written keeps its changes waiting, as after a failed
// write, so what waits for their commit is never told.
void PrefsStore::Changed(std::string_view key) {
  if (database_.writable() && batches_.empty() && pending_.empty() && !pendingDeleteAll_) {
    const PrefsValue* value = Find(key);
    if (observer_) observer_(false, key, value);
    if (value ? database_.Put(key, *value) : database_.Delete(key)) {
      failing_ = false;
      lockedOut_ = 0;
      retryAt_ = {};
      if (observer_) observer_(true, key, value);
      return;
    }
    Failed(value ? "write" : "delete");
    database_.Rollback();
    pending_.emplace_back(key);
    return;
  }
  if (std::find(pending_.begin(), pending_.end(), key) == pending_.end()) pending_.emplace_back(key);
  if (database_.writable() && batches_.empty() && RetryDue()) Flush();
}

bool PrefsStore::RetryDue() const { return std::chrono::steady_clock::now() >= retryAt_; }

// Writes what memory holds for every waiting key, in one transaction.
bool PrefsStore::Flush() {
  TellPending(false);
  bool written = database_.Begin();
  if (written && pendingDeleteAll_) written = database_.DeleteAll();
  for (size_t i = 0; written && i < pending_.size(); ++i) {
    const PrefsValue* value = Find(pending_[i]);
    written = value ? database_.Put(pending_[i], *value) : database_.Delete(pending_[i]);
  }
  if (written) written = database_.Commit();
  if (!written) {
    Failed("write");
    database_.Rollback();
    return false;
  }
  TellPending(true);
  pending_.clear();
  pendingDeleteAll_ = false;
  failing_ = false;
  lockedOut_ = 0;
  retryAt_ = {};
  RunActions();
  return true;
}

void PrefsStore::RunActions() {
  std::vector<std::function<void()>> actions;
  actions.swap(afterCommit_);
  for (const std::function<void()>& action : actions) {
    try {
      action();
    } catch (...) {
      Contained::Report("an action after a commit", "preferences", std::current_exception());
    }
  }
}

void PrefsStore::TellPending(bool committed) const {
  if (!observer_) return;
  if (pendingDeleteAll_) observer_(committed, "", nullptr);
  for (const std::string& key : pending_) observer_(committed, key, Find(key));
}

void PrefsStore::Failed(std::string_view what) {
  // Each try at a lock held elsewhere waits for it: the next waits longer to come.
  if (database_.busy()) {
    retryAt_ = std::chrono::steady_clock::now() + kFirstRetryAfterLock * (1 << std::min(lockedOut_, kMostRetryDoublings));
    ++lockedOut_;
  }
  if (failing_) return;
  failing_ = true;
  Log::Error("preferences: {} failed: {}; changes are kept in memory and written with the next one that succeeds",
             what, database_.lastError());
  onSaveFailed.RaiseEach(
      [](const std::exception_ptr& error) { Contained::Report("a save-failure handler", "preferences", error); });
}

void PrefsStore::BeginBatch() {
  batches_.push_back({undo_.size(), pending_.size(), afterCommit_.size(), pendingDeleteAll_});
}

void PrefsStore::EndBatch(bool keep) {
  if (batches_.empty()) return;
  const Mark mark = batches_.back();
  batches_.pop_back();
  if (!keep) Drop(mark);
  if (!batches_.empty()) return;
  undo_.clear();
  if (dropped_ > 0) {
    Log::Warning("preferences: changes left unfinished by an error are dropped ({} of them); the store keeps what "
                 "it held before them",
                 dropped_);
    dropped_ = 0;
  }
  if (pending_.empty() && !pendingDeleteAll_)
    RunActions();
  else if (database_.writable() && RetryDue())
    Flush();
}

void PrefsStore::Save() {
  if (database_.writable() && batches_.empty() && (!pending_.empty() || pendingDeleteAll_)) Flush();
}

void PrefsStore::AfterCommit(std::function<void()> action) {
  if (batches_.empty() && pending_.empty() && !pendingDeleteAll_) {
    action();
    return;
  }
  afterCommit_.push_back(std::move(action));
}

// Only a batch can be dropped, so only a change in one needs its undo.
void PrefsStore::Remember(std::string_view key) {
  if (batches_.empty()) return;
  const PrefsValue* value = Find(key);
  undo_.push_back({std::string(key), value ? std::optional<PrefsValue>(*value) : std::nullopt});
}

void PrefsStore::Drop(const Mark& mark) {
  std::vector<std::string> keys;
  for (size_t i = undo_.size(); i-- > mark.undo;) {
    Undo& undo = undo_[i];
    if (undo.previous)
      values_.insert_or_assign(undo.key, std::move(*undo.previous));
    else if (const auto found = values_.find(undo.key); found != values_.end())
      values_.erase(found);
    numbers_.Forget(undo.key);
    if (std::find(keys.begin(), keys.end(), undo.key) == keys.end()) keys.push_back(std::move(undo.key));
  }
  dropped_ += undo_.size() - mark.undo;
  undo_.resize(mark.undo);
  pending_.resize(mark.pending);
  pendingDeleteAll_ = mark.pendingDeleteAll;
  afterCommit_.resize(mark.actions);
  if (!keys.empty())
    onReverted.RaiseEach(
        [](const std::exception_ptr& error) { Contained::Report("a handler of reverted values", "preferences", error); },
        keys);
}

void PrefsStore::SetInt(std::string_view key, std::int32_t value) { Keep<std::int32_t>(key, value); }

void PrefsStore::SetFloat(std::string_view key, float value) { Keep<float>(key, value); }

void PrefsStore::SetString(std::string_view key, std::string_view value) { Keep<std::string>(key, value); }

const PrefsValue* PrefsStore::Find(std::string_view key) const {
  const auto found = values_.find(key);
  return found == values_.end() ? nullptr : &found->second;
}

template <typename T>
const T* PrefsStore::Held(std::string_view key) const {
  const PrefsValue* value = Find(key);
  if (!value) return nullptr;
  const T* held = std::get_if<T>(value);
  if (!held) {
    numbers_.Warn(key, "holds a value of another kind; its default is used");
    return nullptr;
  }
  // SQLite keeps a NaN as NULL, which reads back as one; an infinity is no value either.
  if constexpr (std::is_same_v<T, float>) {
    if (!std::isfinite(*held)) {
      numbers_.Warn(key, "holds no finite number; its default is used");
      return nullptr;
    }
  }
  return held;
}

template <typename T>
T PrefsStore::Ranged(std::string_view key, T defaultValue, const ValueRange<T>& range) const {
  StoredNumber found{Find(key) != nullptr, std::nullopt};
  if (found.present) {
    if (const T* held = Held<T>(key)) found.number = *held;
  }
  return numbers_.Hold(key, found, defaultValue, range);
}

std::int32_t PrefsStore::GetInt(std::string_view key, std::int32_t defaultValue,
                                const ValueRange<std::int32_t>& range) const {
  return Ranged(key, defaultValue, range);
}

float PrefsStore::GetFloat(std::string_view key, float defaultValue, const ValueRange<float>& range) const {
  return Ranged(key, defaultValue, range);
}

std::int32_t PrefsStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
  const auto* held = Held<std::int32_t>(key);
  return held ? *held : defaultValue;
}

float PrefsStore::GetFloat(std::string_view key, float defaultValue) const {
  const auto* held = Held<float>(key);
  return held ? *held : defaultValue;
}

std::string PrefsStore::GetString(std::string_view key, std::string_view defaultValue) const {
  const auto* held = Held<std::string>(key);
  return held ? *held : std::string(defaultValue);
}

bool PrefsStore::HasKey(std::string_view key) const { return Find(key) != nullptr; }

void PrefsStore::DeleteKey(std::string_view key) {
  Remember(key);
  const auto found = values_.find(key);
  if (found != values_.end()) values_.erase(found);
  numbers_.Forget(key);
  Changed(key);
}

void PrefsStore::DeleteAll() {
  for (const auto& [key, value] : values_) Remember(key);
  values_.clear();
  numbers_.ForgetAll();
  // Keys already waiting stay listed (each is written as deleted), so a dropped batch can give them back.
  pendingDeleteAll_ = true;
  if (database_.writable() && batches_.empty() && RetryDue()) Flush();
}

}  // namespace engine
