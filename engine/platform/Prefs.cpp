/*
 * Forwards static calls to one process-wide store pointer, which Bind sets and clears. Writes get
 * the pointer through Writable, so a dropped one is logged with its key, while reads test it
 * themselves and fall back silently. Batch brackets changes between BeginBatch and EndBatch.
 */
#include "engine/platform/Prefs.h"

#include "engine/core/Log.h"

#include <exception>

namespace engine {
namespace {

// Returned by reference so that Bind can assign through it; null until the first Bind.
PrefsStore*& Current() {
  static PrefsStore* store = nullptr;
  return store;
}

PrefsStore* Writable(std::string_view key) {
  PrefsStore* store = Current();
  if (!store) Log::Warning("preferences: no store bound; \"{}\" is not written", key);
  return store;
}

}  // namespace

void Prefs::Bind(PrefsStore* store) { Current() = store; }

PrefsStore* Prefs::store() { return Current(); }

void Prefs::SetInt(std::string_view key, std::int32_t value) {
  if (PrefsStore* s = Writable(key)) s->SetInt(key, value);
}

void Prefs::SetFloat(std::string_view key, float value) {
  if (PrefsStore* s = Writable(key)) s->SetFloat(key, value);
}

void Prefs::SetString(std::string_view key, std::string_view value) {
  if (PrefsStore* s = Writable(key)) s->SetString(key, value);
}

std::int32_t Prefs::GetInt(std::string_view key, std::int32_t defaultValue, const ValueRange<std::int32_t>& range) {
  return Current() ? Current()->GetInt(key, defaultValue, range) : defaultValue;
}

float Prefs::GetFloat(std::string_view key, float defaultValue, const ValueRange<float>& range) {
  return Current() ? Current()->GetFloat(key, defaultValue, range) : defaultValue;
}

bool Prefs::GetFlag(std::string_view key, bool defaultValue) {
  const std::int32_t fallback = defaultValue ? 1 : 0;
  // A stored 7 with a default of true lies outside 0 to 1, so GetInt gives the fallback 1 and the
  // flag is true.
  return GetInt(key, fallback, {0, 1, fallback, Outside::fallback}) == 1;
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
  return Current() ? Current()->GetString(key, defaultValue) : std::string(defaultValue);
}

bool Prefs::HasKey(std::string_view key) { return Current() && Current()->HasKey(key); }

void Prefs::DeleteKey(std::string_view key) {
  if (PrefsStore* s = Writable(key)) s->DeleteKey(key);
}

void Prefs::DeleteAll() {
  // The "*" is only the name shown in the warning.
  if (PrefsStore* s = Writable("*")) s->DeleteAll();
}

void Prefs::Save() {
  if (Current()) Current()->Save();
}

void Prefs::AfterCommit(std::function<void()> action) {
  if (Current())
    Current()->AfterCommit(std::move(action));
  else
    action();
}

// The store is kept from here, so a later Bind cannot split the pair; it must outlive the batch.
Prefs::Batch::Batch() : store_(Current()), exceptions_(std::uncaught_exceptions()) {
  if (store_) store_->BeginBatch();
}

// More exceptions in flight than at the start: this batch is being unwound.
Prefs::Batch::~Batch() {
  // Counts are compared, not tested for zero: a batch begun during unwinding starts at 1, ends at
  // 1 and still commits.
  if (store_) store_->EndBatch(std::uncaught_exceptions() <= exceptions_);
}

}  // namespace engine
