#pragma once
// The preferences store: int, float and string values by key in an SQLite file.
// Every change is its own committed transaction (WAL journal, full sync), so a
// crash loses nothing written before it. A file that is not a readable store is
// moved aside and the store starts empty; if no file can be used at all, the
// store lives in memory for the session so start-up never fails.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class PrefsStore {
 public:
  explicit PrefsStore(std::filesystem::path path);
  ~PrefsStore();
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  void SetInt(std::string_view key, std::int32_t value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);

  // A missing key, or one holding another type, gives the default.
  std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;

  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();
  // Every change is already committed; kept for callers that save after writing.
  void Save() {}

  const std::filesystem::path& path() const { return path_; }
  // False when the store fell back to memory.
  bool persistent() const { return persistent_; }

 private:
  enum class Kind : int { Int = 1, Float = 2, String = 3 };
  enum class OpenResult { Ok, Damaged, Failed };

  OpenResult OpenFile();
  void OpenInMemory();
  bool Prepare();
  void Close();
  bool MoveAside();
  // Resets the statement and binds the key as its first parameter; false without a database.
  bool Begin(sqlite3_stmt* statement, std::string_view key) const;
  // Leaves the statement stepped onto the key's row, or returns false.
  bool Find(std::string_view key, Kind kind) const;
  void Run(sqlite3_stmt* statement, std::string_view what) const;

  std::filesystem::path path_;
  bool persistent_ = false;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* put_ = nullptr;
  sqlite3_stmt* get_ = nullptr;
  sqlite3_stmt* has_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
};

}  // namespace engine
