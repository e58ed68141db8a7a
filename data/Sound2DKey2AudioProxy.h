#pragma once
// The sound-key resolvers of SampleSound2D, through the sound table.
#include <memory>
#include <set>
#include <string>

class SoundTemplate;

class Sound2DKey2AudioProxy {
 public:
  // False, with a warning once per key, when the sound table has no row of
  // that key.
  static bool OnKey2Audio(const std::string& key, std::string& clipResName, bool& isLoop, float& delay,
                          float& volume);
  static bool OnKey2AudioNoParam(const std::string& key, std::string& clipResName);

 private:
  static std::shared_ptr<const SoundTemplate> Row(const std::string& key);

  static std::set<std::string> sMissingKeys;
  static const bool kResetRegistered;
};
