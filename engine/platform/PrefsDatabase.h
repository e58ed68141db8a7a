#pragma once
// The SQLite file under the preferences store: one row per key, each change
// its own committed transaction in WAL mode with synchronous=NORMAL, so a
// crash of the process loses nothing written before it (only a power loss
// may take the last few changes). The store keeps every value in memory and
// writes through to this file.
//
// The file may come from anywhere (a copied or restored save), so it is
// opened as SQLite advises for a file from outside: defensive, its schema
// untrusted, no trigger or view ever run, limits on a value's length and on
// a statement's size, SQLite's memory bounded, and the work of each call
// bounded. A call gives up at once on the application's quit request, and a
// lock another process holds is waited for only briefly.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// A stored value; none for a row no getter can read (written by something else).
using PrefsValue = std::variant<std::monostate, std::int32_t, float, std::string>;

class PrefsDatabase {
 public:
  enum class OpenResult {
    Writable,
    ReadOnly,  // the file or its folder cannot be written: values can be read
    Damaged,   // not a readable store of ours
    Failed,    // cannot be opened at all
    Link,      // the path holds a symbolic link, which is never followed
    Refused,   // the file or a journal of it is no regular file of its own (see refusal())
    Detached,  // its name does not lead into its held folder (see refusal()): read through the descriptor, in memory
    Foreign,   // sound, but holding what the store never makes (see foreign()): open for Load only
  };

  PrefsDatabase() = default;
  ~PrefsDatabase();
  PrefsDatabase(const PrefsDatabase&) = delete;
  PrefsDatabase& operator=(const PrefsDatabase&) = delete;

  // Opens (or creates) the file for writing, or else for reading only; with
  // readOnly, only for reading, writing nothing (not even the journal's
  // index). A path that holds a link anywhere is refused, but for a folder
  // held open reached as /proc/self/fd/N, which leads into that folder.
  OpenResult Open(const std::filesystem::path& path, bool readOnly = false);
  void Close();
  bool writable() const { return put_ != nullptr; }

  // Every stored row; false when the file could not be read to its end. A
  // prefs table whose key, kind and value are not plain columns gives none.
  bool Load(const std::function<void(std::string key, PrefsValue value)>& each);

  // Outside a transaction each commits before returning; false with the
  // reason in lastError().
  bool Put(std::string_view key, const PrefsValue& value);
  bool Delete(std::string_view key);
  bool DeleteAll();
  // Several changes as one: all of them reach the file, or none.
  bool Begin();
  bool Commit();
  // Ends a write that failed, in a transaction or not: what it began is
  // undone and the journal folded into the file and emptied, so a journal
  // grown to the last room on the disk keeps no later write out.
  void Rollback();
  std::string lastError() const;
  // After Refused or Detached: which file, and what it is.
  const std::string& refusal() const { return refusal_; }
  // After Foreign: what the file holds that the store never makes.
  const std::string& foreign() const { return foreign_; }
  // Whether the last failure was a lock held elsewhere that outlasted the wait for it.
  bool busy() const;
  // Largest store file (or journal) opened.
  static constexpr std::uint64_t kMaxFileBytes = std::uint64_t{256} << 20;
  // Largest key and value of one row together.
  static constexpr std::size_t kMaxRowBytes = std::size_t{4} << 20;
  // The most memory SQLite holds in this process, all its connections together.
  static constexpr std::int64_t kMaxMemoryBytes = std::int64_t{64} << 20;
  // The longest wait for a lock another connection holds.
  static constexpr int kMostLockWaitMs = 1000;

 private:
  enum class Kind : int { Int = 1, Float = 2, String = 3 };

  OpenResult OpenWritable(const std::filesystem::path& path);
  enum class ReadMode {
    Shared,           // as any reader, through the shared memory
    ReadOnlyIndex,    // through the shared memory, never written
    Immutable,        // the file alone, its journal unread
    JournalInMemory,  // the journal read through an index in memory, the shared memory untouched
  };
  OpenResult OpenReadOnly(const std::filesystem::path& path, ReadMode mode);
  // The file with its journal folded in, in memory: a journal without its
  // index, where none may be made, is read that way.
  OpenResult OpenFolded(const std::filesystem::path& path);
  // The same for the file of that name in a folder held open, its journal
  // folded in when there is one.
  OpenResult OpenHeldImage(int folder, const std::string& name);
  OpenResult OpenImage(std::string file, std::string_view journal);
  OpenResult Readable();
  OpenResult Check();
  // Sets the connection up for a file from outside.
  bool Harden();
  // Anything in the schema the store does not make, named (empty when
  // none), or none when the schema cannot be read.
  std::optional<std::string> ForeignObjects();
  // Whether prefs is a table whose key, kind and value are stored as
  // written, or none when that cannot be read.
  std::optional<bool> PlainLayout();
  // Starts the work bound of one call.
  void StartWork() { work_ = 0; }
  static int Progress(void* self);
  bool Prepare();
  bool Run(sqlite3_stmt* statement);
  bool BindKey(sqlite3_stmt* statement, std::string_view key);
  static PrefsValue Read(sqlite3_stmt* row);

  std::string refusal_;
  std::string foreign_;
  // The file in memory that a connection reads, kept outside SQLite's bounded memory.
  std::string image_;
  long work_ = 0;  // steps of SQLite's program since the current call began, in thousands
  sqlite3* db_ = nullptr;
  sqlite3_stmt* put_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
};

}  // namespace engine
