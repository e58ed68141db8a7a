#pragma once
// Static access to the preferences store of the running engine, which binds its
// store at start-up. With no store bound, reads give their defaults and writes
// are dropped with a warning.
#include "engine/platform/PrefsStore.h"

namespace engine {

class Prefs {
 public:
  // The store stays owned by the caller; bind nullptr before it goes away.
  static void Bind(PrefsStore* store);
  static PrefsStore* store();

  static void SetInt(std::string_view key, std::int32_t value);
  static void SetFloat(std::string_view key, float value);
  static void SetString(std::string_view key, std::string_view value);
  // A number is read in the sense its reader names (see StoredNumbers): a
  // missing key gives the default, as does one that holds no finite number
  // of the kind; one outside the range is held to it. There is no read
  // without a range, so a key added later names its range too.
  static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue, const ValueRange<std::int32_t>& range);
  static float GetFloat(std::string_view key, float defaultValue, const ValueRange<float>& range);
  // 1 or 0; anything else stored reads as the default.
  static bool GetFlag(std::string_view key, bool defaultValue);
  static std::string GetString(std::string_view key, std::string_view defaultValue = "");
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  static void Save();

  // Runs action once the changes made so far are committed (see
  // PrefsStore::AfterCommit); at once with no store bound.
  static void AfterCommit(std::function<void()> action);

  // The changes made while it lives reach the file in one commit (see
  // PrefsStore::BeginBatch), for changes that only make sense together. Left
  // by an exception, it drops them: a step that failed half-way keeps none.
  class Batch {
   public:
    Batch();
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    PrefsStore* store_;
    int exceptions_;  // in flight when it began
  };
};

}  // namespace engine
