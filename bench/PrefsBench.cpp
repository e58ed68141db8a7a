// The preferences store against raw SQLite in the same run: writes go
// through to the file at the rate of a raw upsert in the same journal mode;
// reads are served from memory, against a raw select of the same key.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/platform/PrefsStore.h"

namespace {

class BenchFile {
 public:
  BenchFile() : path_(std::filesystem::temp_directory_path() / ("prefs-bench-" + std::to_string(::getpid()))) {
    Remove();
  }
  ~BenchFile() { Remove(); }
  const std::filesystem::path& path() const { return path_; }

 private:
  void Remove() {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path_.string() + suffix, ec);
  }
  std::filesystem::path path_;
};

// The store's own table, journal mode and upsert, without the store.
class RawDatabase {
 public:
  explicit RawDatabase(const std::filesystem::path& path) {
    sqlite3_open(path.c_str(), &db_);
    sqlite3_exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                 "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)",
                 nullptr, nullptr, nullptr);
    sqlite3_prepare_v2(db_,
                       "INSERT INTO prefs(key, kind, value) VALUES(?1, 1, ?2) "
                       "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                       -1, &put_, nullptr);
    sqlite3_prepare_v2(db_, "SELECT kind, value FROM prefs WHERE key = ?1", -1, &get_, nullptr);
  }
  ~RawDatabase() {
    sqlite3_finalize(put_);
    sqlite3_finalize(get_);
    sqlite3_close(db_);
  }
  void Put(const char* key, int value) {
    sqlite3_bind_text(put_, 1, key, -1, SQLITE_STATIC);
    sqlite3_bind_int(put_, 2, value);
    sqlite3_step(put_);
    sqlite3_reset(put_);
  }
  int Get(const char* key) {
    sqlite3_bind_text(get_, 1, key, -1, SQLITE_STATIC);
    const int value = sqlite3_step(get_) == SQLITE_ROW ? sqlite3_column_int(get_, 1) : 0;
    sqlite3_reset(get_);
    return value;
  }

 private:
  sqlite3* db_ = nullptr;
  sqlite3_stmt* put_ = nullptr;
  sqlite3_stmt* get_ = nullptr;
};

void BM_PrefsWriteReference(benchmark::State& state) {
  BenchFile file;
  RawDatabase db(file.path());
  int i = 0;
  for (auto _ : state) db.Put("coin", ++i);
}
BENCHMARK(BM_PrefsWriteReference);

void BM_PrefsWrite(benchmark::State& state) {
  BenchFile file;
  engine::PrefsStore store(file.path());
  int i = 0;
  for (auto _ : state) store.SetInt("coin", ++i);
}
BENCHMARK(BM_PrefsWrite);

void BM_PrefsReadReference(benchmark::State& state) {
  BenchFile file;
  RawDatabase db(file.path());
  db.Put("coin", 250);
  for (auto _ : state) benchmark::DoNotOptimize(db.Get("coin"));
}
BENCHMARK(BM_PrefsReadReference);

// What a screen that shows the balance every frame pays.
void BM_PrefsRead(benchmark::State& state) {
  BenchFile file;
  engine::PrefsStore store(file.path());
  store.SetInt("coin", 250);
  for (auto _ : state) benchmark::DoNotOptimize(store.GetInt("coin"));
}
BENCHMARK(BM_PrefsRead);

}  // namespace
