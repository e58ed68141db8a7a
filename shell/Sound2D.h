#pragma once
// The player of all non-positional sound, on the application object: one
// music source with fades, a pool of effect sources addressed by ids, and
// the two stored mute switches. Game code goes through SampleSound2D by
// sound key; this class takes clip paths.
//
// Music fades run on unscaled time, so a change of music cross-fades also
// while the game is paused with a time scale of 0.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Hook.h"
#include "engine/core/Ref.h"

class Sound2D final : public engine::Behaviour {
 public:
  using ClipLoader = std::function<std::shared_ptr<const engine::AudioClip>(const std::string& clipResName)>;

  // Loads clips in place of the resources when it holds handlers (every
  // handler runs; the last one's clip counts).
  static engine::Hook<std::shared_ptr<const engine::AudioClip>(const std::string& clipResName)> loadAudioClip;

  // The player, or none before it is made.
  static Sound2D* instance() { return _instance.Get(); }

  // Starts the clip as the looping music, fading it in to `volume` and the
  // music before it out. The music already playing that clip goes on.
  static void PlayBackground(const std::string& clipResName, float volume, float fadeInDuration,
                             float lastFadeoutDuration);
  // Fades the music out over `fadeoutDuration` and removes it; at once when
  // that is 0.01 s or less.
  static void StopBackground(float fadeoutDuration = 0);

  // Each returns the new effect's id (ids start at 1 and are never reused;
  // 0 when there is no player).
  static int PlayEffect(const std::string& clipResName, float delay = 0);
  static int PlayEffect(const std::string& clipResName, bool isLoop, float delay, float volume);
  // Ids that are no longer mapped (ended, stopped, never given) do nothing,
  // read false, 0 and none.
  static void StopEffect(int id);
  static void StopAllEffect();
  static bool IsEffectPlaying(int id);
  static float GetEffectTime(int id);
  static engine::AudioSource* QueryEffect(int id);

  // The hook's clip when it holds handlers, else the resource at that path.
  static std::shared_ptr<const engine::AudioClip> LoadAudioClip(const std::string& clipResName);
  // Replaces the hook's handlers; an empty function brings back the resource loader.
  static void OverrideLoadAudioClip(ClipLoader func);

  // Stored switches, read from storage once and cached; a write stores,
  // saves and applies at once (effects: every pooled source; music: the
  // current music). Muted sounds still play, silently.
  static bool IsSoundEffectMute();
  static void SetIsSoundEffectMute(bool mute);
  static bool IsBackgroundMute();
  static void SetIsBackgroundMute(bool mute);

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  static Sound2D* Player(const char* what);
  // The first pooled source that is not playing, else a new one.
  engine::AudioSource* TakeEffectSource();

  static engine::Ref<Sound2D> _instance;
  static bool sFirstReadSoundEffectMute;
  static bool sIsSoundEffectMute;
  static bool sFirstReadBackgroundMute;
  static bool sIsBackgroundMute;
  static engine::Ref<engine::AudioSource> sAudioBackgroundSource;
  static std::string sLastClipResName;
  static std::map<int, engine::Ref<engine::AudioSource>> sAudioEffectSources;
  static std::vector<engine::Ref<engine::AudioSource>> sAudioEffectSourceBuffer;
  static int sAutomaticId;
  static bool sNoPlayerLogged;
  static const bool kResetRegistered;

  std::vector<int> mWaitRemoveList;
};
