#pragma once
// The stores of the persistent data folder: the preferences store (bound to
// Prefs while this service lives) and the files.
#include <filesystem>
#include <memory>

#include "engine/core/Engine.h"

namespace engine {

class PrefsStore;
class FileStore;

class PersistentStorage final : public EngineService {
 public:
  static constexpr ServiceSlot kSlot = ServiceSlot::Storage;

  // Works in the folder given held open, else opens (and makes) it at its path.
  PersistentStorage(const std::filesystem::path& folder, std::shared_ptr<FileStore> held);
  ~PersistentStorage() override;

  // The current engine's.
  static PersistentStorage& Current();

  PrefsStore& prefs() { return *prefs_; }
  FileStore& files() { return *files_; }

 private:
  std::unique_ptr<PrefsStore> prefs_;
  std::shared_ptr<FileStore> files_;
};

}  // namespace engine
