#include "engine/platform/PrefsStore.h"

#include "engine/core/Log.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <cmath>
#include <limits>
#include <system_error>

namespace engine {
namespace {

// The value column has no declared type, so SQLite keeps each value's own storage class.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)";

bool IsDamage(int code) { return code == SQLITE_NOTADB || code == SQLITE_CORRUPT; }

// An empty view may carry a null pointer, which SQLite would store as NULL.
bool BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  return sqlite3_bind_text64(statement, index, text.empty() ? "" : text.data(), text.size(), SQLITE_TRANSIENT,
                             SQLITE_UTF8) == SQLITE_OK;
}

// Ends a read so the statement does not hold the database's snapshot open.
struct ResetOnExit {
  sqlite3_stmt* statement;
  ~ResetOnExit() { sqlite3_reset(statement); }
};

std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix) {
  std::filesystem::path result = path;
  result += std::string(suffix);
  return result;
}

}  // namespace

PrefsStore::PrefsStore(std::filesystem::path path) : path_(std::move(path)) {
  OpenResult result = OpenFile();
  if (result == OpenResult::Damaged) {
    Close();
    Log::Warning("preferences file {} is damaged; moving it aside and starting empty", path_.string());
    result = MoveAside() ? OpenFile() : OpenResult::Failed;
  }
  if (result != OpenResult::Ok) {
    Close();
    Log::Error("preferences file {} cannot be used; values are kept in memory for this session", path_.string());
    OpenInMemory();
  }
}

PrefsStore::~PrefsStore() { Close(); }

PrefsStore::OpenResult PrefsStore::OpenFile() {
  std::error_code error;
  if (path_.has_parent_path()) std::filesystem::create_directories(path_.parent_path(), error);
  if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    return OpenResult::Failed;
  }
  sqlite3_busy_timeout(db_, 1000);
  // Until the file proves sound, closing must not fold a leftover journal into it.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  // In WAL mode NORMAL keeps every committed change through a crash of the
  // process; only a power loss may take the last few. FULL costs a disk sync
  // per write, which the game makes at every purchase and reward.
  for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL"}) {
    const int code = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) return IsDamage(code) ? OpenResult::Damaged : OpenResult::Failed;
  }

  sqlite3_stmt* check = nullptr;
  int code = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr);
  if (code == SQLITE_OK) code = sqlite3_step(check);
  const auto* verdict = code == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(check, 0)) : nullptr;
  const bool healthy = verdict && std::string_view(verdict) == "ok";
  sqlite3_finalize(check);
  if (!healthy) return code == SQLITE_ROW || IsDamage(code) ? OpenResult::Damaged : OpenResult::Failed;

  code = sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) return IsDamage(code) ? OpenResult::Damaged : OpenResult::Failed;
  // A prefs table of another layout cannot be prepared against: the file is not ours.
  if (!Prepare()) return OpenResult::Damaged;
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  persistent_ = true;
  return OpenResult::Ok;
}

void PrefsStore::OpenInMemory() {
  persistent_ = false;
  if (sqlite3_open(":memory:", &db_) != SQLITE_OK || sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK ||
      !Prepare()) {
    Log::Error("preferences: cannot open an in-memory store: {}", db_ ? sqlite3_errmsg(db_) : "out of memory");
    Close();
  }
}

bool PrefsStore::Prepare() {
  const auto prepare = [this](const char* sql, sqlite3_stmt** statement) {
    return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr) == SQLITE_OK;
  };
  return prepare(
             "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
             "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
             &put_) &&
         prepare("SELECT kind, value FROM prefs WHERE key = ?1", &get_) &&
         prepare("SELECT 1 FROM prefs WHERE key = ?1", &has_) && prepare("DELETE FROM prefs WHERE key = ?1", &delete_) &&
         prepare("DELETE FROM prefs", &deleteAll_);
}

void PrefsStore::Close() {
  for (sqlite3_stmt** statement : {&put_, &get_, &has_, &delete_, &deleteAll_}) {
    sqlite3_finalize(*statement);
    *statement = nullptr;
  }
  sqlite3_close_v2(db_);
  db_ = nullptr;
  persistent_ = false;
}

bool PrefsStore::MoveAside() {
  std::error_code error;
  std::filesystem::path target = WithSuffix(path_, ".damaged");
  for (int n = 1; std::filesystem::exists(target, error); ++n) {
    target = WithSuffix(path_, fmt::format(".damaged.{}", n));
  }
  if (!error) std::filesystem::rename(path_, target, error);
  if (error) {
    Log::Error("preferences: cannot move {} aside: {}", path_.string(), error.message());
    return false;
  }
  Log::Warning("preferences: damaged file kept as {}", target.string());
  // The journal holds the damaged file's latest changes: it goes with it, never into the new store.
  std::filesystem::rename(WithSuffix(path_, "-wal"), WithSuffix(target, "-wal"), error);
  std::filesystem::remove(WithSuffix(path_, "-wal"), error);
  std::filesystem::remove(WithSuffix(path_, "-shm"), error);
  return true;
}

bool PrefsStore::Begin(sqlite3_stmt* statement, std::string_view key) const {
  if (!statement) return false;
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  if (BindText(statement, 1, key)) return true;
  Log::Error("preferences: key of {} bytes refused: {}", key.size(), sqlite3_errmsg(db_));
  return false;
}

void PrefsStore::Run(sqlite3_stmt* statement, std::string_view what) const {
  const int code = sqlite3_step(statement);
  if (code != SQLITE_DONE && code != SQLITE_ROW) Log::Error("preferences: {} failed: {}", what, sqlite3_errmsg(db_));
  sqlite3_reset(statement);
}

void PrefsStore::SetInt(std::string_view key, std::int32_t value) {
  if (!Begin(put_, key)) return;
  sqlite3_bind_int(put_, 2, static_cast<int>(Kind::Int));
  sqlite3_bind_int64(put_, 3, value);
  Run(put_, "write");
}

void PrefsStore::SetFloat(std::string_view key, float value) {
  if (!Begin(put_, key)) return;
  sqlite3_bind_int(put_, 2, static_cast<int>(Kind::Float));
  // SQLite stores NaN as NULL; GetFloat reads a NULL float back as NaN.
  sqlite3_bind_double(put_, 3, value);
  Run(put_, "write");
}

void PrefsStore::SetString(std::string_view key, std::string_view value) {
  if (!Begin(put_, key)) return;
  sqlite3_bind_int(put_, 2, static_cast<int>(Kind::String));
  if (!BindText(put_, 3, value)) {
    Log::Error("preferences: value of {} bytes for \"{}\" refused: {}", value.size(), key, sqlite3_errmsg(db_));
    return;
  }
  Run(put_, "write");
}

bool PrefsStore::Find(std::string_view key, Kind kind) const {
  if (!Begin(get_, key)) return false;
  const int code = sqlite3_step(get_);
  if (code != SQLITE_ROW && code != SQLITE_DONE) Log::Error("preferences: read failed: {}", sqlite3_errmsg(db_));
  return code == SQLITE_ROW && sqlite3_column_int(get_, 0) == static_cast<int>(kind);
}

std::int32_t PrefsStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
  const ResetOnExit reset{get_};
  if (!Find(key, Kind::Int) || sqlite3_column_type(get_, 1) != SQLITE_INTEGER) return defaultValue;
  const sqlite3_int64 value = sqlite3_column_int64(get_, 1);
  if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) {
    return defaultValue;
  }
  return static_cast<std::int32_t>(value);
}

float PrefsStore::GetFloat(std::string_view key, float defaultValue) const {
  const ResetOnExit reset{get_};
  if (!Find(key, Kind::Float)) return defaultValue;
  switch (sqlite3_column_type(get_, 1)) {
    case SQLITE_NULL: return std::numeric_limits<float>::quiet_NaN();
    case SQLITE_FLOAT:
    case SQLITE_INTEGER: break;
    default: return defaultValue;
  }
  const double value = sqlite3_column_double(get_, 1);
  // Only a float was ever written; anything wider came from elsewhere.
  if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max()) return defaultValue;
  return static_cast<float>(value);
}

std::string PrefsStore::GetString(std::string_view key, std::string_view defaultValue) const {
  const ResetOnExit reset{get_};
  if (!Find(key, Kind::String) || sqlite3_column_type(get_, 1) != SQLITE_TEXT) return std::string(defaultValue);
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(get_, 1));
  return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(get_, 1)));
}

bool PrefsStore::HasKey(std::string_view key) const {
  if (!Begin(has_, key)) return false;
  const ResetOnExit reset{has_};
  return sqlite3_step(has_) == SQLITE_ROW;
}

void PrefsStore::DeleteKey(std::string_view key) {
  if (Begin(delete_, key)) Run(delete_, "delete");
}

void PrefsStore::DeleteAll() {
  if (deleteAll_) Run(deleteAll_, "delete all");
}

}  // namespace engine
