// The store's files as a killed or foreign run may leave them, opened by the
// store through its held folder as at start-up, its values read back and one
// change written and saved. The input holds the store, its write-ahead log,
// the log's index and a rollback journal, in that order, each part after a
// "\0PART\0"; a part missing from the end is a file not there.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/platform/FileStore.h"
#include "engine/platform/PrefsStore.h"
#include "fuzz/FuzzEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzzing::FuzzEngine& fuzz = fuzzing::FuzzEngine::Shared(fuzzing::FuzzEngine::Physics::Without);
  std::string_view input = fuzzing::Text(data, size);
  constexpr std::string_view kPart("\0PART\0", 6);
  const std::filesystem::path folder = fuzz.dataFolder() / "fuzz-prefs-files";
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  std::filesystem::create_directories(folder, ec);
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
    const void* end = ::memmem(input.data(), input.size(), kPart.data(), kPart.size());
    const size_t cut = end ? static_cast<size_t>(static_cast<const char*>(end) - input.data()) : input.size();
    fuzzing::WriteFile(folder / (std::string("prefs.sqlite") + suffix), input.substr(0, cut));
    if (!end) break;
    input.remove_prefix(cut + kPart.size());
  }
  const engine::FileStore files(folder);
  engine::PrefsStore store(folder / "prefs.sqlite", files.Folder(""));
  for (const char* key : {"coin", "gem", "levelIndex", "name"}) {
    store.GetInt(key);
    store.GetString(key);
  }
  store.SetInt("coin", store.GetInt("coin") + 1);
  store.Save();
  return 0;
}
