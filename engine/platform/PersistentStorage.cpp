#include "engine/platform/PersistentStorage.h"

#include "engine/core/Log.h"
#include "engine/platform/FileStore.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/PrefsStore.h"

namespace engine {

PersistentStorage::PersistentStorage(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) Log::Error("cannot make the persistent data folder: {}", ec.message());
  files_ = std::make_unique<FileStore>(folder);
  // The folder's real path: the store refuses a path holding any link, so a
  // link put at its own name is never followed.
  prefs_ = std::make_unique<PrefsStore>(files_->root() / "prefs.sqlite", files_->Folder(""));
  Prefs::Bind(prefs_.get());
}

PersistentStorage::~PersistentStorage() { Prefs::Bind(nullptr); }

PersistentStorage& PersistentStorage::Current() { return Engine::Current().Service<PersistentStorage>(); }

}  // namespace engine
