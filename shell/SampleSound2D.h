#pragma once
// 2D sound by sound key ("1003", the button click): each key resolves
// through the installed resolvers (the sound table at start-up) to a clip
// and its settings, and the player (Sound2D) plays it. Per key it keeps the
// id of the latest effect started with it.
#include <functional>
#include <map>
#include <string>

#include "engine/audio/AudioSource.h"

class SampleSound2D {
 public:
  // False when the key names no sound; the outs are then left alone.
  using Key2Audio =
      std::function<bool(const std::string& key, std::string& clipResName, bool& isLoop, float& delay, float& volume)>;
  using Key2AudioNoParam = std::function<bool(const std::string& key, std::string& clipResName)>;

  static bool IsSoundEffectMute();
  static void SetIsSoundEffectMute(bool mute);
  static bool IsBackgroundMute();
  static void SetIsBackgroundMute(bool mute);

  // The key's clip as the looping music at the key's volume, started at
  // once; the key's loop flag and delay are not used.
  static void PlayBackground(const std::string& key, float fadeInDuration, float lastFadeoutDuration);
  static void StopBackground();

  // An empty key does nothing. The first form takes the key's loop flag,
  // delay and volume; the second only its clip.
  static void PlayEffect(const std::string& key);
  static void PlayEffect(const std::string& key, bool isLoop, float delay, float volume);
  // Refused (false) while the key was started by this call less than
  // minInterval seconds of game time ago.
  static bool PlayEffectByInterval(const std::string& key, float minInterval);
  // Stops the key's latest effect and forgets the key.
  static void StopEffect(const std::string& key);
  static void StopAllEffect();
  // Of the key's latest effect: false, 0 and none for a key never played.
  static bool IsEffectPlaying(const std::string& key);
  static float GetEffectTime(const std::string& key);
  static engine::AudioSource* QueryEffect(const std::string& key);

  static Key2Audio OnKey2Audio;
  static Key2AudioNoParam OnKey2AudioNoParam;
  // A key is entered with 0 on its first play request.
  static std::map<std::string, int> sSoundKeys;
  static std::map<std::string, float> sLastSoundEffectPlayTime;

 private:
  static int EffectId(const std::string& key);
  static const bool kResetRegistered;
};
