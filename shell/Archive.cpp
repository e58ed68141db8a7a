/*
 * Routes each read and write to the installed archive, or to Prefs when there is none. The choice
 * is made anew on every call and nothing is copied between the two, so values written before an
 * archive is installed are not seen through it.
 */
#include "shell/Archive.h"

#include "engine/core/Engine.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/StoredNumbers.h"

#include <cmath>

using engine::Prefs;

// Never deleted here: whoever installs an archive must keep it alive until it is replaced or
// reset.
IArchive* Archive::archiveInterface = nullptr;

namespace {
[[maybe_unused]] const bool kReset = engine::Engine::AddProcessReset([] { Archive::archiveInterface = nullptr; });
}  // namespace

// What an installed archive holds is held to the reader's range as the engine's store holds its own.
namespace {
// Built on first use, so it does not depend on the order of static initialisation; GetFloat and
// GetInt share it.
engine::StoredNumbers& Installed() {
  static engine::StoredNumbers numbers("archive");
  return numbers;
}
}  // namespace

float Archive::GetFloat(const std::string& key, float defaultValue, const engine::ValueRange<float>& range) {
  if (!archiveInterface) return Prefs::GetFloat(key, defaultValue, range);
  engine::StoredNumber found{archiveInterface->HasKey(key), std::nullopt};
  if (found.present) {
    const float value = archiveInterface->GetFloat(key, defaultValue);
    // A NaN or an infinity leaves the number empty while present stays true, so Hold can tell an
    // unusable value from a missing key.
    if (std::isfinite(value)) found.number = value;
  }
  return Installed().Hold(key, found, defaultValue, range);
}
int Archive::GetInt(const std::string& key, int defaultValue, const engine::ValueRange<int>& range) {
  if (!archiveInterface) return Prefs::GetInt(key, defaultValue, range);
  // The value is read even when the key is absent; the present flag is what marks it as missing.
  const engine::StoredNumber found{archiveInterface->HasKey(key), archiveInterface->GetInt(key, defaultValue)};
  return Installed().Hold(key, found, defaultValue, range);
}
bool Archive::GetBool(const std::string& key, bool defaultValue) {
  return archiveInterface ? archiveInterface->GetBool(key, defaultValue) : Prefs::GetFlag(key, defaultValue);
}
std::string Archive::GetString(const std::string& key) {
  return archiveInterface ? archiveInterface->GetString(key) : Prefs::GetString(key);
}
std::string Archive::GetString(const std::string& key, const std::string& defaultValue) {
  return archiveInterface ? archiveInterface->GetString(key, defaultValue) : Prefs::GetString(key, defaultValue);
}
void Archive::SetFloat(const std::string& key, float value) {
  archiveInterface ? archiveInterface->SetFloat(key, value) : Prefs::SetFloat(key, value);
}
void Archive::SetInt(const std::string& key, int value) {
  archiveInterface ? archiveInterface->SetInt(key, value) : Prefs::SetInt(key, value);
}
void Archive::SetString(const std::string& key, const std::string& value) {
  archiveInterface ? archiveInterface->SetString(key, value) : Prefs::SetString(key, value);
}
void Archive::SetBool(const std::string& key, bool value) {
  archiveInterface ? archiveInterface->SetBool(key, value) : Prefs::SetInt(key, value ? 1 : 0);
}
void Archive::DeleteAll() { archiveInterface ? archiveInterface->DeleteAll() : Prefs::DeleteAll(); }
void Archive::DeleteKey(const std::string& key) { archiveInterface ? archiveInterface->DeleteKey(key) : Prefs::DeleteKey(key); }
bool Archive::HasKey(const std::string& key) { return archiveInterface ? archiveInterface->HasKey(key) : Prefs::HasKey(key); }
// The setters above do not call this, so a caller that needs its writes kept calls it afterwards,
// as ABTestManager does.
void Archive::Save() { archiveInterface ? archiveInterface->Save() : Prefs::Save(); }
