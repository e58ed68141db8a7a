#include "engine/platform/PrefsDatabase.h"

#include <sqlite3.h>

#include <fmt/format.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>

#include "engine/core/FileRead.h"
#include "engine/platform/Application.h"
#include "engine/platform/WalFold.h"

namespace engine {
namespace {

// The value column has no declared type, so SQLite keeps each value's own
// storage class. SQLite keeps this text in the schema as it is, and the key
// its index, which has no text of its own.
constexpr const char* kTable = "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)";
constexpr const char* kKeyIndex = "sqlite_autoindex_prefs_1";
constexpr const char* kSelectAll = "SELECT key, kind, value FROM prefs";

// SQLite's program steps between two looks at the quit request and the work bound.
constexpr int kStepsPerLook = 1000;
// Thousands of steps one call may take: many times what reading or checking
// the largest file takes.
constexpr long kMostWork = 100000;
constexpr int kLockWaitStepMs = 10;
// What SQLite's own limits become; the store's statements are far below each.
struct Limit {
  int id;
  int value;
};
constexpr Limit kLimits[] = {
    {SQLITE_LIMIT_LENGTH, static_cast<int>(PrefsDatabase::kMaxRowBytes + 1024)},
    {SQLITE_LIMIT_SQL_LENGTH, 64 << 10},
    {SQLITE_LIMIT_COLUMN, 100},
    {SQLITE_LIMIT_EXPR_DEPTH, 50},
    {SQLITE_LIMIT_COMPOUND_SELECT, 3},
    {SQLITE_LIMIT_VDBE_OP, 25000},
    {SQLITE_LIMIT_FUNCTION_ARG, 8},
    {SQLITE_LIMIT_ATTACHED, 0},
    {SQLITE_LIMIT_LIKE_PATTERN_LENGTH, 50},
    {SQLITE_LIMIT_VARIABLE_NUMBER, 10},
    {SQLITE_LIMIT_TRIGGER_DEPTH, 1},
    {SQLITE_LIMIT_WORKER_THREADS, 0},
};

// Waits for a lock in short sleeps, giving up at its bound or at once on the quit request.
int WaitForLock(void*, int tries) {
  if (Application::quitRequested() || tries * kLockWaitStepMs >= PrefsDatabase::kMostLockWaitMs) return 0;
  const timespec step{0, kLockWaitStepMs * 1000000L};
  ::nanosleep(&step, nullptr);
  return 1;
}

bool IsDamage(int code) { return code == SQLITE_NOTADB || code == SQLITE_CORRUPT; }

// What SQLite answers when the file, or the folder its journal goes in, cannot be written.
bool IsUnwritable(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_PERM;
}

// An empty view may carry a null pointer, which SQLite would store as NULL.
bool BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  return sqlite3_bind_text64(statement, index, text.empty() ? "" : text.data(), text.size(), SQLITE_TRANSIENT,
                             SQLITE_UTF8) == SQLITE_OK;
}

// A file name as a URI, for the open options that only URIs carry.
std::string FileUri(const std::filesystem::path& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  for (const char c : std::filesystem::absolute(path).string()) {
    const auto u = static_cast<unsigned char>(c);
    if (std::isalnum(u) || c == '/' || c == '.' || c == '_' || c == '-' || c == '~') {
      uri += c;
    } else {
      uri += '%';
      uri += kHex[u >> 4];
      uri += kHex[u & 15];
    }
  }
  return uri;
}

// Whether the file's write-ahead journal holds anything.
bool HasJournal(const std::filesystem::path& path) {
  std::filesystem::path wal = path;
  wal += "-wal";
  std::error_code error;
  const std::uintmax_t bytes = std::filesystem::file_size(wal, error);
  return !error && bytes > 0;
}

// SQLite takes every name as its real path, following links: through a
// folder's descriptor (/proc/self/fd/N/...) that would lead back to the
// folder's name, which may since be another folder's. This file system is
// the system's own but for such names, kept as they are so the kernel
// reaches the held folder.
constexpr const char* kHeldFolderPrefix = "/proc/self/fd/";

// A name through a held folder's descriptor (/proc/self/fd/N/name): the
// descriptor and the name (empty for the folder itself), or none for any
// other path; a descriptor of -1 where the path is malformed.
struct HeldName {
  int fd = -1;
  std::string folder;  // /proc/self/fd/N
  std::string name;
};
std::optional<HeldName> ParseHeldName(const std::string& text) {
  if (!text.starts_with(kHeldFolderPrefix)) return std::nullopt;
  const std::string_view rest = std::string_view(text).substr(std::strlen(kHeldFolderPrefix));
  int fd = -1;
  const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), fd);
  if (error != std::errc()) return HeldName{};
  if (end == rest.data() + rest.size()) return HeldName{fd, text, {}};
  const std::size_t folderEnd = static_cast<std::size_t>(end - text.data());
  std::string name = text.substr(folderEnd + 1);
  if (*end != '/' || name.empty() || name.find('/') != std::string::npos) return HeldName{};
  return HeldName{fd, text.substr(0, folderEnd), std::move(name)};
}

// The first file the store's file system refused on this thread, as
// "name: what it is", since the store last began to open.
thread_local std::string tRefused;

void Refuse(const std::string& name, const std::string& problem) {
  if (tRefused.empty()) tRefused = name + ": " + problem;
}

// What keeps an opened file from being one of the store's, or none.
std::optional<std::string> OpenedProblem(const struct stat& status) {
  if (!S_ISREG(status.st_mode)) return NotAFile(status.st_mode);
  // A hard link's other name may lie outside the folder.
  if (status.st_nlink != 1) return fmt::format("it is a file with {} hard links", status.st_nlink);
  if (status.st_uid != ::geteuid()) return fmt::format("it is a file of another account (user {})", status.st_uid);
  if (static_cast<std::uint64_t>(status.st_size) > PrefsDatabase::kMaxFileBytes)
    return fmt::format("it is larger than the {} bytes such a file may hold", PrefsDatabase::kMaxFileBytes);
  return std::nullopt;
}

// Every file SQLite opens, the store, its journal, the journal's index and
// the rollback journal, whenever it opens them, comes here (its own index it
// opens past the file system's open method, hence the system call). A name
// in the held folder is opened through its descriptor, never following a
// link and without blocking, so a FIFO put there after any look is opened
// and then refused by what the descriptor is; only a file judged the
// store's may block again.
int OpenStoreFile(const char* path, int flags, int mode) {
  // The system's devices SQLite reads itself: its randomness, and /dev/null
  // that holds the number of a closed standard descriptor.
  if (std::string_view(path).starts_with("/dev/") && (flags & O_ACCMODE) == O_RDONLY)
    return ::open(path, flags | O_CLOEXEC, mode);
  const std::optional<HeldName> held = ParseHeldName(path);
  if (held && held->fd < 0) {
    errno = EBADF;
    return -1;
  }
  // The folder itself, opened to sync it after a journal is made in it.
  if (held && held->name.empty()) return ::openat(held->fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const std::string name = held ? held->name : std::filesystem::path(path).filename().string();
  const int judging = flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  // The store's files are the user's alone, whatever mode SQLite asks and whatever the umask.
  const int fd = held ? ::openat(held->fd, held->name.c_str(), judging, 0600) : ::open(path, judging, 0600);
  if (fd < 0) {
    const int error = errno;
    if (error == ELOOP) Refuse(name, "it is a symbolic link");
    if (error == EISDIR) Refuse(name, NotAFile(S_IFDIR));
    errno = error;
    return -1;
  }
  struct stat status {};
  std::optional<std::string> problem = ::fstat(fd, &status) != 0 ? std::strerror(errno) : OpenedProblem(status);
  // A store opened by a plain path has its folder synced through this too.
  if (problem && !held && S_ISDIR(status.st_mode) && (flags & O_ACCMODE) == O_RDONLY) problem.reset();
  const int opened = ::fcntl(fd, F_GETFL);
  if (!problem && (opened < 0 || ::fcntl(fd, F_SETFL, (opened & ~O_NONBLOCK) | (flags & O_NONBLOCK)) != 0))
    problem = std::strerror(errno);
  // One an earlier version made open to others, whose read lock would stall every write, is closed to them.
  if (!problem && S_ISREG(status.st_mode) && (status.st_mode & 077) != 0) ::fchmod(fd, status.st_mode & 0700);
  if (problem) {
    ::close(fd);
    Refuse(name, *problem);
    // SQLite then tries it for reading only, which is refused alike, and gives up.
    errno = EACCES;
    return -1;
  }
  return fd;
}

// SQLite deletes a journal by its name, and a stale one beside an empty
// store unopened: only what opens as one of the store's files is deleted.
int DeleteStoreFile(const char* path) {
  const int fd = OpenStoreFile(path, O_RDONLY, 0);
  if (fd < 0) return -1;
  ::close(fd);
  const std::optional<HeldName> held = ParseHeldName(path);
  return held ? ::unlinkat(held->fd, held->name.c_str(), 0) : ::unlink(path);
}

// The system's file system, whose own methods read its pAppData.
sqlite3_vfs* SystemFileSystem() {
  static sqlite3_vfs* const system = sqlite3_vfs_find(nullptr);
  return system;
}

int HeldFolderPathname(sqlite3_vfs* vfs, const char* name, int size, char* out) {
  if (std::string_view(name).starts_with(kHeldFolderPrefix)) {
    sqlite3_snprintf(size, out, "%s", name);
    return static_cast<int>(std::strlen(name)) < size ? SQLITE_OK : SQLITE_CANTOPEN;
  }
  return SystemFileSystem()->xFullPathname(vfs, name, size, out);
}

// SQLite sleeps through this between its own tries at a lock (the journal's
// index it cannot read while another process rebuilds it): it wakes at
// once on the quit request, so each of its bounded tries then costs nothing.
int SleepUnlessQuitting(sqlite3_vfs*, int microseconds) {
  constexpr int kStep = kLockWaitStepMs * 1000;
  for (int slept = 0; slept < microseconds && !Application::quitRequested(); slept += kStep) {
    const int now = std::min(kStep, microseconds - slept);
    const timespec step{0, now * 1000L};
    ::nanosleep(&step, nullptr);
  }
  return microseconds;
}

// The name of the file system for the store's opens; where its opens cannot
// be taken over it is never registered, and no store opens at all.
const char* StoreFileSystem() {
  static const char* const name = [] {
    static sqlite3_vfs held;
    held = *SystemFileSystem();
    held.zName = "shooter-held-folder";
    held.xFullPathname = HeldFolderPathname;
    held.xSleep = SleepUnlessQuitting;
    // The system calls are the same for every unix file system of SQLite's.
    if (held.iVersion < 3 ||
        held.xSetSystemCall(SystemFileSystem(), "open", reinterpret_cast<sqlite3_syscall_ptr>(OpenStoreFile)) !=
            SQLITE_OK ||
        held.xSetSystemCall(SystemFileSystem(), "unlink", reinterpret_cast<sqlite3_syscall_ptr>(DeleteStoreFile)) !=
            SQLITE_OK)
      return held.zName;
    sqlite3_vfs_register(&held, 0);
    return held.zName;
  }();
  return name;
}

// Such a name reaches the held folder only where the system's /proc is
// mounted: elsewhere it is a plain path, which may be a real folder of that
// name (made by anyone, root's own run included). What keeps the path from
// leading into the held folder, or none.
std::optional<std::string> HeldFolderProblem(const std::optional<HeldName>& held, const std::string& text) {
  if (!held) return std::nullopt;
  struct stat folder {}, named {};
  if (held->fd < 0 || ::fstat(held->fd, &folder) != 0) return fmt::format("{} names no folder held open", text);
  if (::stat(held->folder.c_str(), &named) != 0 || named.st_dev != folder.st_dev || named.st_ino != folder.st_ino)
    return fmt::format("{} does not lead to the folder held open there (is /proc not mounted?)", held->folder);
  return std::nullopt;
}

struct Statement {
  sqlite3_stmt* s = nullptr;
  ~Statement() { sqlite3_finalize(s); }
};

}  // namespace

PrefsDatabase::~PrefsDatabase() { Close(); }

PrefsDatabase::OpenResult PrefsDatabase::Open(const std::filesystem::path& path, bool readOnly) {
  Close();
  refusal_.clear();
  foreign_.clear();
  StartWork();
  const std::optional<HeldName> held = ParseHeldName(path.native());
  if (const std::optional<std::string> problem = HeldFolderProblem(held, path.native())) {
    refusal_ = *problem;
    // The descriptor still reaches the folder: what the store holds is read
    // through it into memory, and nothing is written.
    return held->fd >= 0 && OpenHeldImage(held->fd, held->name) == OpenResult::ReadOnly ? OpenResult::Detached
                                                                                     : OpenResult::Refused;
  }
  // Each file SQLite opens is judged as it is opened (see OpenStoreFile):
  // one that is no regular file of its own keeps the store shut.
  tRefused.clear();
  OpenResult result = readOnly ? OpenResult::ReadOnly : OpenWritable(path);
  if (result == OpenResult::Link) {
    Close();
    return result;
  }
  if (result == OpenResult::ReadOnly) {
    Close();
    result = OpenReadOnly(path, readOnly ? ReadMode::ReadOnlyIndex : ReadMode::Shared);
  }
  // A run that writes nothing reads a journal only through a read-only
  // index, which needs the index file: without one the journal is read into
  // a copy in memory.
  if (result == OpenResult::Failed && readOnly && HasJournal(path)) {
    Close();
    result = OpenFolded(path);
  } else if (result == OpenResult::Failed) {
    // A WAL file with no shared-memory file beside it, in a folder where
    // none can be made (or on a full disk), opens only as immutable, which
    // reads no journal: only with none to miss is that its whole content.
    // A journal a killed run left is read through an index in memory, as
    // the shared memory may have no room to be rebuilt in.
    Close();
    result = OpenReadOnly(path, HasJournal(path) ? ReadMode::JournalInMemory : ReadMode::Immutable);
  }
  if (!tRefused.empty()) {
    Close();
    refusal_ = std::exchange(tRefused, {});
    return OpenResult::Refused;
  }
  if (result == OpenResult::Damaged || result == OpenResult::Failed) Close();
  return result;
}

PrefsDatabase::OpenResult PrefsDatabase::OpenWritable(const std::filesystem::path& path) {
  const int opened =
      sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, StoreFileSystem());
  if (opened != SQLITE_OK) return sqlite3_extended_errcode(db_) == SQLITE_CANTOPEN_SYMLINK ? OpenResult::Link : OpenResult::Failed;
  if (!Harden()) return OpenResult::Failed;
  // Until the file proves sound, closing must not fold a leftover journal into it.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  if (sqlite3_db_readonly(db_, "main") == 1) return OpenResult::ReadOnly;
  // In WAL mode NORMAL keeps every committed change through a crash of the
  // process; FULL costs a disk sync per write, which the game makes at every
  // purchase and reward.
  for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL"}) {
    const int code = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    if (code == SQLITE_OK) continue;
    if (IsDamage(code)) return OpenResult::Damaged;
    return IsUnwritable(code) ? OpenResult::ReadOnly : OpenResult::Failed;
  }
  if (const OpenResult checked = Check(); checked != OpenResult::Writable) return checked;
  const std::optional<std::string> foreign = ForeignObjects();
  if (!foreign) return IsDamage(sqlite3_errcode(db_)) ? OpenResult::Damaged : OpenResult::Failed;
  if (!foreign->empty()) {
    foreign_ = *foreign;
    return OpenResult::Foreign;
  }
  const std::string create = fmt::format("CREATE TABLE IF NOT EXISTS {}", kTable + std::strlen("CREATE TABLE "));
  const int code = sqlite3_exec(db_, create.c_str(), nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) {
    if (IsDamage(code)) return OpenResult::Damaged;
    return IsUnwritable(code) ? OpenResult::ReadOnly : OpenResult::Failed;
  }
  // A prefs table of another layout cannot be prepared against: the file is
  // not ours. Any other failure (a read cut short) is no fault of the file.
  if (!Prepare()) {
    const int failed = sqlite3_errcode(db_);
    return failed == SQLITE_ERROR || IsDamage(failed) ? OpenResult::Damaged : OpenResult::Failed;
  }
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return OpenResult::Writable;
}

PrefsDatabase::OpenResult PrefsDatabase::OpenReadOnly(const std::filesystem::path& path, ReadMode mode) {
  // A read-only index is read and never written; SQLite then reads the journal into memory itself.
  const char* query = mode == ReadMode::Immutable       ? "?immutable=1"
                      : mode == ReadMode::ReadOnlyIndex ? "?readonly_shm=1"
                                                        : "";
  const std::string uri = FileUri(path) + query;
  // An index in memory needs the exclusive lock, which only a connection
  // for writing takes; nothing is written through it, nor at its close.
  const int flags = mode == ReadMode::JournalInMemory ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY;
  if (sqlite3_open_v2(uri.c_str(), &db_, flags | SQLITE_OPEN_URI | SQLITE_OPEN_NOFOLLOW, StoreFileSystem()) !=
      SQLITE_OK)
    return OpenResult::Failed;
  if (!Harden()) return OpenResult::Failed;
  if (mode == ReadMode::JournalInMemory &&
      (sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr) != SQLITE_OK ||
       sqlite3_exec(db_, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK))
    return OpenResult::Failed;
  return Readable();
}

PrefsDatabase::OpenResult PrefsDatabase::OpenFolded(const std::filesystem::path& path) {
  std::filesystem::path wal = path;
  wal += "-wal";
  FileRead file = ReadFileWithin(path, kMaxFileBytes);
  const FileRead journal = ReadFileWithin(wal, kMaxFileBytes);
  if (!file.bytes || !journal.bytes) return OpenResult::Failed;
  return OpenImage(std::move(*file.bytes), *journal.bytes);
}

PrefsDatabase::OpenResult PrefsDatabase::OpenHeldImage(int folder, const std::string& name) {
  FileRead file = ReadFileAt(folder, name, kMaxFileBytes);
  const FileRead journal = ReadFileAt(folder, name + "-wal", kMaxFileBytes);
  // A missing journal holds nothing; one that cannot be read would be missed.
  if (!file.bytes || (!journal.bytes && (journal.tooLarge || ::faccessat(folder, (name + "-wal").c_str(), F_OK,
                                                                         AT_SYMLINK_NOFOLLOW) == 0)))
    return OpenResult::Failed;
  return OpenImage(std::move(*file.bytes), journal.bytes ? *journal.bytes : std::string_view());
}

PrefsDatabase::OpenResult PrefsDatabase::OpenImage(std::string file, std::string_view journal) {
  std::optional<std::string> folded = FoldWal(std::move(file), journal, kMaxFileBytes);
  if (!folded || folded->empty()) return OpenResult::Failed;
  if (sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK || !Harden())
    return OpenResult::Failed;
  // Read in place and never written: SQLite neither copies nor frees it.
  image_ = std::move(*folded);
  if (sqlite3_deserialize(db_, "main", reinterpret_cast<unsigned char*>(image_.data()),
                          static_cast<sqlite3_int64>(image_.size()), static_cast<sqlite3_int64>(image_.size()),
                          SQLITE_DESERIALIZE_READONLY) != SQLITE_OK)
    return OpenResult::Failed;
  return Readable();
}

PrefsDatabase::OpenResult PrefsDatabase::Readable() {
  // Read-only, a WAL file may still fail to read (no shared memory can be set up).
  const OpenResult checked = Check();
  if (checked != OpenResult::Writable) return checked == OpenResult::Damaged ? checked : OpenResult::Failed;
  Statement probe;
  // Read-only, a missing table may be one the journal left unread holds.
  if (const int code = sqlite3_prepare_v2(db_, kSelectAll, -1, &probe.s, nullptr); code != SQLITE_OK)
    return IsDamage(code) ? OpenResult::Damaged : OpenResult::Failed;
  const int code = sqlite3_step(probe.s);
  return code == SQLITE_ROW || code == SQLITE_DONE ? OpenResult::ReadOnly : OpenResult::Failed;
}

// Writable here only means sound.
PrefsDatabase::OpenResult PrefsDatabase::Check() {
  Statement check;
  int code = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check.s, nullptr);
  if (code == SQLITE_OK) code = sqlite3_step(check.s);
  const auto* verdict = code == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(check.s, 0)) : nullptr;
  if (verdict && std::string_view(verdict) == "ok") return OpenResult::Writable;
  if (code == SQLITE_ROW || IsDamage(code)) return OpenResult::Damaged;
  return IsUnwritable(code) ? OpenResult::ReadOnly : OpenResult::Failed;
}

bool PrefsDatabase::Harden() {
  // Once for the process: the bound covers every connection.
  static const bool bounded = sqlite3_hard_heap_limit64(kMaxMemoryBytes) >= 0;
  for (const Limit& limit : kLimits) sqlite3_limit(db_, limit.id, limit.value);
  sqlite3_busy_handler(db_, WaitForLock, nullptr);
  sqlite3_progress_handler(db_, kStepsPerLook, Progress, this);
  bool set = bounded;
  for (const auto& [option, on] : {std::pair{SQLITE_DBCONFIG_DEFENSIVE, 1}, std::pair{SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0},
                                   std::pair{SQLITE_DBCONFIG_ENABLE_TRIGGER, 0}, std::pair{SQLITE_DBCONFIG_ENABLE_VIEW, 0},
                                   std::pair{SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0}}) {
    int now = -1;
    set = set && sqlite3_db_config(db_, option, on, &now) == SQLITE_OK && now == on;
  }
  return set;
}

int PrefsDatabase::Progress(void* self) {
  return ++static_cast<PrefsDatabase*>(self)->work_ > kMostWork || Application::quitRequested() ? 1 : 0;
}

std::optional<std::string> PrefsDatabase::ForeignObjects() {
  Statement schema;
  if (sqlite3_prepare_v2(db_, "SELECT type, name, sql FROM sqlite_schema", -1, &schema.s, nullptr) != SQLITE_OK)
    return std::nullopt;
  std::string foreign;
  int code = SQLITE_ROW;
  while ((code = sqlite3_step(schema.s)) == SQLITE_ROW) {
    const auto text = [&](int column) {
      const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(schema.s, column));
      return value ? std::string_view(value, static_cast<size_t>(sqlite3_column_bytes(schema.s, column)))
                   : std::string_view();
    };
    const std::string_view type = text(0), name = text(1);
    const bool sqlNull = sqlite3_column_type(schema.s, 2) == SQLITE_NULL;
    if ((type == "table" && name == "prefs" && text(2) == kTable) || (type == "index" && name == kKeyIndex && sqlNull))
      continue;
    if (!foreign.empty()) foreign += ", ";
    // Type and name are the schema's own words, whatever bytes they hold.
    foreign += fmt::format("{} {:?}", type.substr(0, 16), name.substr(0, 64));
    if (type == "table" && name == "prefs") foreign += " of another layout";
  }
  if (code != SQLITE_DONE) return std::nullopt;
  return foreign;
}

std::optional<bool> PrefsDatabase::PlainLayout() {
  Statement layout;
  const char* sql =
      "SELECT (SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'prefs' AND sql LIKE 'CREATE TABLE %')"
      " + (SELECT count(*) FROM pragma_table_xinfo('prefs') WHERE name IN ('key', 'kind', 'value') AND hidden = 0)";
  if (sqlite3_prepare_v2(db_, sql, -1, &layout.s, nullptr) != SQLITE_OK || sqlite3_step(layout.s) != SQLITE_ROW)
    return std::nullopt;
  return sqlite3_column_int(layout.s, 0) == 4;
}

bool PrefsDatabase::Prepare() {
  const auto prepare = [this](const char* sql, sqlite3_stmt** statement) {
    return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr) == SQLITE_OK;
  };
  Statement probe;
  return prepare(
             "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
             "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
             &put_) &&
         prepare("DELETE FROM prefs WHERE key = ?1", &delete_) && prepare("DELETE FROM prefs", &deleteAll_) &&
         prepare(kSelectAll, &probe.s);
}

void PrefsDatabase::Close() {
  for (sqlite3_stmt** statement : {&put_, &delete_, &deleteAll_}) {
    sqlite3_finalize(*statement);
    *statement = nullptr;
  }
  sqlite3_close_v2(db_);
  db_ = nullptr;
  image_.clear();
  image_.shrink_to_fit();
}

bool PrefsDatabase::Load(const std::function<void(std::string key, PrefsValue value)>& each) {
  if (!db_) return false;
  StartWork();
  // No expression of the file's own is evaluated for a value.
  const std::optional<bool> plain = PlainLayout();
  if (!plain || !*plain) return plain.has_value();
  Statement all;
  if (sqlite3_prepare_v2(db_, kSelectAll, -1, &all.s, nullptr) != SQLITE_OK) return false;
  int code = SQLITE_ROW;
  while ((code = sqlite3_step(all.s)) == SQLITE_ROW) {
    const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(all.s, 0));
    each(std::string(key ? key : "", static_cast<size_t>(sqlite3_column_bytes(all.s, 0))), Read(all.s));
  }
  return code == SQLITE_DONE;
}

PrefsValue PrefsDatabase::Read(sqlite3_stmt* row) {
  const int type = sqlite3_column_type(row, 2);
  switch (static_cast<Kind>(sqlite3_column_int(row, 1))) {
    case Kind::Int: {
      if (type != SQLITE_INTEGER) return {};
      const sqlite3_int64 value = sqlite3_column_int64(row, 2);
      if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        return {};
      return static_cast<std::int32_t>(value);
    }
    case Kind::Float: {
      // SQLite stores NaN as NULL.
      if (type == SQLITE_NULL) return std::numeric_limits<float>::quiet_NaN();
      if (type != SQLITE_FLOAT && type != SQLITE_INTEGER) return {};
      const double value = sqlite3_column_double(row, 2);
      // Only a float was ever written; anything wider came from elsewhere.
      if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max()) return {};
      return static_cast<float>(value);
    }
    case Kind::String: {
      if (type != SQLITE_TEXT) return {};
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
      return std::string(text, static_cast<size_t>(sqlite3_column_bytes(row, 2)));
    }
  }
  return {};
}

bool PrefsDatabase::BindKey(sqlite3_stmt* statement, std::string_view key) {
  if (!statement) return false;
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return BindText(statement, 1, key);
}

bool PrefsDatabase::Run(sqlite3_stmt* statement) {
  StartWork();
  const int code = sqlite3_step(statement);
  sqlite3_reset(statement);
  return code == SQLITE_DONE || code == SQLITE_ROW;
}

bool PrefsDatabase::Put(std::string_view key, const PrefsValue& value) {
  if (!BindKey(put_, key)) return false;
  bool bound = true;
  if (const auto* i = std::get_if<std::int32_t>(&value)) {
    sqlite3_bind_int(put_, 2, static_cast<int>(Kind::Int));
    sqlite3_bind_int64(put_, 3, *i);
  } else if (const auto* f = std::get_if<float>(&value)) {
    sqlite3_bind_int(put_, 2, static_cast<int>(Kind::Float));
    sqlite3_bind_double(put_, 3, *f);
  } else if (const auto* s = std::get_if<std::string>(&value)) {
    sqlite3_bind_int(put_, 2, static_cast<int>(Kind::String));
    bound = BindText(put_, 3, *s);
  } else {
    return true;  // nothing readable to keep
  }
  return bound && Run(put_);
}

bool PrefsDatabase::Delete(std::string_view key) { return BindKey(delete_, key) && Run(delete_); }

bool PrefsDatabase::DeleteAll() { return deleteAll_ && Run(deleteAll_); }

bool PrefsDatabase::Begin() {
  StartWork();
  return db_ && sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool PrefsDatabase::Commit() {
  StartWork();
  return db_ && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool PrefsDatabase::busy() const {
  const int code = db_ ? sqlite3_errcode(db_) : SQLITE_OK;
  return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

// SQLite may already have rolled back on its own (a full disk does that).
// Only committed changes are folded in, and a checkpoint cut short leaves
// the journal whole, so nothing committed is lost either way. A write kept
// out by a lock grew no journal, and the checkpoint would wait for the same lock.
void PrefsDatabase::Rollback() {
  if (!db_) return;
  StartWork();
  const bool locked = busy();
  if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  if (!locked) sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
}

// A file SQLite opened later in the run may have been refused.
std::string PrefsDatabase::lastError() const {
  if (!db_) return "the file is not open for writing";
  return tRefused.empty() ? sqlite3_errmsg(db_) : fmt::format("{} ({})", sqlite3_errmsg(db_), tRefused);
}

}  // namespace engine
