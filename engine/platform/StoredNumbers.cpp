#include "engine/platform/StoredNumbers.h"

#include "engine/core/Engine.h"

namespace engine {
namespace {

std::map<std::string, StoredNumbers::Read, std::less<>>& KeysRead() {
  static std::map<std::string, StoredNumbers::Read, std::less<>> keys;
  return keys;
}

// A run of the game in a process starts with none read.
[[maybe_unused]] const bool kReset = Engine::AddProcessReset([] { KeysRead().clear(); });

}  // namespace

void StoredNumbers::Warn(std::string_view key, std::string_view problem) {
  if (warned_.find(key) != warned_.end()) return;
  warned_.emplace(key);
  Log::Warning("{}: \"{}\" {}", store_, key, problem);
}

void StoredNumbers::Forget(std::string_view key) {
  if (const auto found = warned_.find(key); found != warned_.end()) warned_.erase(found);
}

const std::map<std::string, StoredNumbers::Read, std::less<>>& StoredNumbers::keysRead() { return KeysRead(); }

// A lookup first, so a key read every frame costs no allocation.
void StoredNumbers::Note(std::string_view key, const char* kind, double least, double most) {
  auto& keys = KeysRead();
  if (keys.find(key) == keys.end()) keys.emplace(std::string(key), Read{kind, least, most});
}

}  // namespace engine
