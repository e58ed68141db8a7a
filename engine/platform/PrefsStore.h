#pragma once
// The preferences store: int, float and string values by key. Every value is
// served from memory and each change is written through to the SQLite file at
// once (see PrefsDatabase), so reading a value every frame costs a hash
// lookup and a crash loses nothing written before it.
//
// A file SQLite finds damaged (or not a store of ours) is moved aside, with
// its journals, and the store starts empty; one that merely cannot be read
// now (a full disk, an I/O error) is left as it is. A file that can be read but not written (a read-only file or data
// folder) gives its values, and changes are kept in memory for the session;
// if no file can be used at all, the store starts empty in memory. Either
// way start-up never fails, and the store says once that nothing is saved.
//
// A write that fails later (a full disk) leaves the file as it was before it:
// that change and every later one are kept in memory and written, all in one
// commit, with the next change (or Save) that succeeds, so the file never
// holds a state the game was not in. After a write kept out by a lock another
// process holds, which waits for it, the next try comes only a second later,
// and each later one twice as late, up to 64 seconds (Save always tries).
//
// A file holding anything the store never makes (a trigger, a view, another
// table, a prefs table of another layout) is not the game's to write: its
// rows are read, with nothing of the file's own run, the file is moved aside
// as a damaged one is, and what was read is written into a new file. A key
// and value longer than PrefsDatabase::kMaxRowBytes are refused.
//
// A batch ended as dropped (left by an exception) writes nothing: every value
// it changed goes back in memory to what it was when the batch began.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Event.h"
#include "engine/platform/FileStore.h"
#include "engine/platform/PrefsDatabase.h"
#include "engine/platform/StoredNumbers.h"

namespace engine {

class PrefsStore {
 public:
  // The folder holding the file, held open, is where the file is opened
  // (through the descriptor; the path names it in messages) and a damaged
  // one moved aside; in a read-only folder nothing is written, the journals'
  // index included. Without one, the path is opened, and the folder at its
  // parent for a move aside.
  explicit PrefsStore(std::filesystem::path path, StoreFolder folder = {});
  // Changes still waiting for a failed write get a last try.
  ~PrefsStore();
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  void SetInt(std::string_view key, std::int32_t value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);

  // A missing key, or one holding another type or a float that is not
  // finite, gives the default (the latter said once per key: a stored value
  // no getter of this kind reads). The value as stored, for the engine and
  // tools that look at a store; a game reads numbers in their sense, below.
  std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
  // As above, and a number outside the range is held to it (see
  // StoredNumbers), said once per key.
  std::int32_t GetInt(std::string_view key, std::int32_t defaultValue, const ValueRange<std::int32_t>& range) const;
  float GetFloat(std::string_view key, float defaultValue, const ValueRange<float>& range) const;

  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();
  // Every change is committed as it is made; after a failed write (a full
  // disk) this tries again to write what waits, outside a batch.
  void Save();

  // The changes made until the outermost batch ends reach the file in one
  // commit: a crash in between keeps none of them. Batches nest. A batch
  // ended with keep false is dropped: memory goes back to what it held when
  // that batch began and none of its changes is written (said once, when the
  // outermost batch ends).
  void BeginBatch();
  void EndBatch(bool keep = true);

  // Runs action once every change made so far is committed: at once when
  // none is waiting, else after the commit that writes them (a batch's at its
  // end); never when the batch it was asked in is dropped, nor when the store
  // goes away first. For reports (analytics) that must not tell of a change
  // the file never got. Those waiting for a write that failed stay until one
  // succeeds; in a store kept in memory, every one after its first change
  // stays for good, as no commit comes.
  void AfterCommit(std::function<void()> action);
  // The actions still waiting for their commit: lost if the store ends now.
  size_t waitingActions() const { return afterCommit_.size(); }
  // Raised after a dropped batch has put memory back, with the keys it
  // restored, so that copies of stored values are read again.
  Event<const std::vector<std::string>&> onReverted;

  // Told of every change written to the file: with `committed` false just
  // before it is written, and true once it is committed (not when the write
  // fails or changes are kept in memory). `value` is none for a deleted key;
  // the key is empty when every key was deleted. For a log of what a crash
  // may not lose.
  using CommitObserver = std::function<void(bool committed, std::string_view key, const PrefsValue* value)>;
  void SetCommitObserver(CommitObserver observer) { observer_ = std::move(observer); }

  const std::filesystem::path& path() const { return path_; }
  // False when changes are kept in memory only.
  bool persistent() const { return database_.writable(); }
  // False while changes are waiting for a write that failed.
  bool saving() const { return !failing_; }
  // Raised when a write fails after the last one succeeded.
  Event<> onSaveFailed;

 private:
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
  };

  void Open();
  bool MoveAside();
  // False when the file could not be read to its end.
  bool Load();
  // The rows of a file not the game's, written into the new one that replaces it.
  void Carry();
  template <typename T, typename V>
  void Keep(std::string_view key, V&& value);
  void Changed(std::string_view key);
  bool Flush();
  // Whether a write may be tried now, after one a lock kept out.
  bool RetryDue() const;
  // Tells the observer of every change a flush writes.
  void TellPending(bool committed) const;
  void Failed(std::string_view what);
  // The undo of one change made in a batch: the key's value before it.
  struct Undo {
    std::string key;
    std::optional<PrefsValue> previous;
  };
  // Where a batch began in each list, to drop what came after.
  struct Mark {
    size_t undo;
    size_t pending;
    size_t actions;
    bool pendingDeleteAll;
  };
  void Remember(std::string_view key);
  void Drop(const Mark& mark);
  void RunActions();
  const PrefsValue* Find(std::string_view key) const;
  template <typename T>
  const T* Held(std::string_view key) const;
  template <typename T>
  T Ranged(std::string_view key, T defaultValue, const ValueRange<T>& range) const;

  std::filesystem::path path_;
  StoreFolder folder_;
  PrefsDatabase database_;
  std::unordered_map<std::string, PrefsValue, KeyHash, std::equal_to<>> values_;
  // Keys changed since the file last matched memory, waiting for a commit
  // (for good in a store kept in memory).
  std::vector<std::string> pending_;
  bool pendingDeleteAll_ = false;
  std::vector<Mark> batches_;  // one per open batch, outermost first
  std::vector<Undo> undo_;
  size_t dropped_ = 0;  // changes dropped under the outermost batch
  // Waiting for the commit of the changes before them.
  std::vector<std::function<void()>> afterCommit_;
  CommitObserver observer_;
  bool failing_ = false;  // the last commit failed; reported once until one succeeds
  static constexpr std::chrono::seconds kFirstRetryAfterLock{1};
  static constexpr int kMostRetryDoublings = 6;
  int lockedOut_ = 0;  // tries a lock kept out since the last write
  std::chrono::steady_clock::time_point retryAt_{};
  mutable StoredNumbers numbers_{"preferences"};
};

}  // namespace engine
