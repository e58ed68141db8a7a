/*
 * Turns sound keys into calls on Sound2D and remembers the effect id each key last got. A play
 * request asks an installed resolver for the clip, passes it to Sound2D and, for effects, stores
 * the returned id in sSoundKeys, where the stop and query calls look it up. A resolver must be
 * installed before the first play; without one the request is logged and dropped.
 */
#include "shell/SampleSound2D.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "shell/Sound2D.h"

SampleSound2D::Key2Audio SampleSound2D::OnKey2Audio;
SampleSound2D::Key2AudioNoParam SampleSound2D::OnKey2AudioNoParam;
std::map<std::string, int> SampleSound2D::sSoundKeys;
std::map<std::string, float> SampleSound2D::sLastSoundEffectPlayTime;

// Resolvers, ids and play times go together, so after a reset the resolvers must be installed
// again before a key can play.
const bool SampleSound2D::kResetRegistered = engine::Engine::AddProcessReset([] {
  OnKey2Audio = nullptr;
  OnKey2AudioNoParam = nullptr;
  sSoundKeys.clear();
  sLastSoundEffectPlayTime.clear();
});

namespace {
void LogNoResolver() { engine::Log::Error("必须做一个Key转audio信息的代理！"); }
}  // namespace

bool SampleSound2D::IsSoundEffectMute() { return Sound2D::IsSoundEffectMute(); }
void SampleSound2D::SetIsSoundEffectMute(bool mute) { Sound2D::SetIsSoundEffectMute(mute); }
bool SampleSound2D::IsBackgroundMute() { return Sound2D::IsBackgroundMute(); }
void SampleSound2D::SetIsBackgroundMute(bool mute) { Sound2D::SetIsBackgroundMute(mute); }

void SampleSound2D::PlayBackground(const std::string& key, float fadeInDuration, float lastFadeoutDuration) {
  if (key.empty()) return;
  if (!OnKey2Audio) {
    LogNoResolver();
    return;
  }
  std::string clip;
  bool isLoop = false;
  float delay = 0;
  float volume = 1;
  if (!OnKey2Audio(key, clip, isLoop, delay, volume)) return;
  Sound2D::PlayBackground(clip, volume, fadeInDuration, lastFadeoutDuration);
}

void SampleSound2D::StopBackground() { Sound2D::StopBackground(); }

void SampleSound2D::PlayEffect(const std::string& key) {
  if (key.empty()) return;
  // Leaves an id that is already there, so if this request fails below, StopEffect can still reach
  // the earlier effect.
  sSoundKeys.try_emplace(key, 0);
  if (!OnKey2Audio) {
    LogNoResolver();
    return;
  }
  std::string clip;
  bool isLoop = false;
  float delay = 0;
  float volume = 1;
  if (!OnKey2Audio(key, clip, isLoop, delay, volume)) return;
  sSoundKeys[key] = Sound2D::PlayEffect(clip, isLoop, delay, volume);
}

void SampleSound2D::PlayEffect(const std::string& key, bool isLoop, float delay, float volume) {
  if (key.empty()) return;
  sSoundKeys.try_emplace(key, 0);
  // This form depends on OnKey2AudioNoParam alone; an installed OnKey2Audio does not help it.
  if (!OnKey2AudioNoParam) {
    LogNoResolver();
    return;
  }
  std::string clip;
  if (!OnKey2AudioNoParam(key, clip)) return;
  sSoundKeys[key] = Sound2D::PlayEffect(clip, isLoop, delay, volume);
}

bool SampleSound2D::PlayEffectByInterval(const std::string& key, float minInterval) {
  if (key.empty()) return false;
  const float now = engine::Time::time();
  const auto last = sLastSoundEffectPlayTime.find(key);
  // With minInterval 0.5 and a last start at 10.0, a call at 10.25 is refused and one at 10.5 goes
  // through. A refused call leaves the stored time as it was.
  if (last != sLastSoundEffectPlayTime.end() && now - last->second < minInterval) return false;
  // Marks the attempt: the time is stored, and true returned, even if PlayEffect finds no clip for
  // the key.
  sLastSoundEffectPlayTime[key] = now;
  PlayEffect(key);
  return true;
}

// 0 covers a key never entered, one already stopped and one that has not resolved to a clip yet.
int SampleSound2D::EffectId(const std::string& key) {
  const auto found = sSoundKeys.find(key);
  return found == sSoundKeys.end() ? 0 : found->second;
}

void SampleSound2D::StopEffect(const std::string& key) {
  const auto found = sSoundKeys.find(key);
  if (found == sSoundKeys.end()) return;
  Sound2D::StopEffect(found->second);
  // The entry in sLastSoundEffectPlayTime stays, so stopping a key does not shorten its interval.
  sSoundKeys.erase(found);
}

void SampleSound2D::StopAllEffect() {
  Sound2D::StopAllEffect();
  sSoundKeys.clear();
}

bool SampleSound2D::IsEffectPlaying(const std::string& key) { return Sound2D::IsEffectPlaying(EffectId(key)); }
float SampleSound2D::GetEffectTime(const std::string& key) { return Sound2D::GetEffectTime(EffectId(key)); }
engine::AudioSource* SampleSound2D::QueryEffect(const std::string& key) { return Sound2D::QueryEffect(EffectId(key)); }
