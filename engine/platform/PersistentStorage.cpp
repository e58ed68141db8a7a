#include "engine/platform/PersistentStorage.h"

#include "engine/platform/FileStore.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/PrefsStore.h"

namespace engine {

PersistentStorage::PersistentStorage(const std::filesystem::path& folder, std::shared_ptr<FileStore> held)
    : files_(held ? std::move(held) : std::make_shared<FileStore>(folder)) {
  // The store opens its file through the folder's descriptor, so it and the
  // files are in the one folder whatever is renamed in its place.
  prefs_ = std::make_unique<PrefsStore>(files_->root() / "prefs.sqlite", files_->Folder(""));
  Prefs::Bind(prefs_.get());
}

PersistentStorage::~PersistentStorage() { Prefs::Bind(nullptr); }

PersistentStorage& PersistentStorage::Current() { return Engine::Current().Service<PersistentStorage>(); }

}  // namespace engine
