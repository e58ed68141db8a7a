/*
 * Resolves a sound key to its clip name, and in the fuller form also to loop flag, delay and
 * volume. Both resolvers look the key up through Row and share its set of unknown keys.
 */
#include "data/Sound2DKey2AudioProxy.h"

#include "data/tables/SoundTemplate.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

std::set<std::string> Sound2DKey2AudioProxy::sMissingKeys;
const bool Sound2DKey2AudioProxy::kResetRegistered = engine::Engine::AddProcessReset([] { sMissingKeys.clear(); });

SoundTemplate::Ptr Sound2DKey2AudioProxy::Row(const std::string& key) {
  SoundTemplate::Ptr row = SoundTemplate::Tem(key);
  // The insert succeeds only for a key not yet in the set, which limits the warning to the first
  // miss.
  if (!row && sMissingKeys.insert(key).second)
    engine::Log::Warning("the sound key '{}' names no row of the sound table; nothing plays", key);
  return row;
}

bool Sound2DKey2AudioProxy::OnKey2Audio(const std::string& key, std::string& clipResName, bool& isLoop, float& delay,
                                        float& volume) {
  const SoundTemplate::Ptr row = Row(key);
  // On a miss the output arguments keep the caller's values.
  if (!row) return false;
  clipResName = row->ClipPath;
  isLoop = row->IsLoop;
  delay = row->Delay;
  volume = row->volume;
  return true;
}

bool Sound2DKey2AudioProxy::OnKey2AudioNoParam(const std::string& key, std::string& clipResName) {
  const SoundTemplate::Ptr row = Row(key);
  if (!row) return false;
  clipResName = row->ClipPath;
  return true;
}
