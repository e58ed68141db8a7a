// A damaged or foreign preferences database opened by the store as at
// start-up, its values read back and one change written through. The input
// is the file, whatever its schema holds (the corpus has stores with a
// trigger, a view and a generated column); after the first "\0WAL\0" its
// write-ahead log.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "engine/platform/PrefsStore.h"
#include "fuzz/FuzzEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The store under test is the input's, not the engine's.
  static fuzzing::FuzzEngine& fuzz = fuzzing::FuzzEngine::Shared(fuzzing::FuzzEngine::Physics::Without);
  const std::string_view input = fuzzing::Text(data, size);
  constexpr std::string_view kWal("\0WAL\0", 5);
  // One search call: a file of zeros would make a comparison at each byte,
  // each of them traced by the fuzzer.
  const void* wal = ::memmem(input.data(), input.size(), kWal.data(), kWal.size());
  const size_t split = wal ? static_cast<size_t>(static_cast<const char*>(wal) - input.data()) : std::string_view::npos;
  // A folder of its own, emptied each time: what the last input left (its
  // journal, the damaged files moved aside) would be opened or searched again.
  // One damaged file kept aside already, so a damaged input's is named past it.
  const std::filesystem::path folder = fuzz.dataFolder() / "fuzz-prefs";
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  const std::filesystem::path file = folder / "prefs.db";
  fuzzing::WriteFile(file.string() + ".damaged", {});
  fuzzing::WriteFile(file, input.substr(0, split));
  if (split != std::string_view::npos) fuzzing::WriteFile(file.string() + "-wal", input.substr(split + kWal.size()));
  engine::PrefsStore store(file);
  for (const char* key : {"coins", "gems", "level", "name"}) {
    store.GetInt(key);
    store.GetFloat(key);
    store.GetString(key);
  }
  store.SetInt("coins", store.GetInt("coins") + 1);
  store.DeleteKey("name");
  return 0;
}
