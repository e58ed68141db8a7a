/*
 * Plays one music track and a set of effects through audio sources added to the current player's
 * game object. Callers use static functions; the sources, ids and mute switches are static, while
 * the component supplies the object that carries the sources and the per-frame cleanup. A music
 * change lets the old source go to its own fade-out and starts a new one. An effect takes an idle
 * source from the pool and gets an id that maps to it until the sound ends or is stopped. Nothing
 * plays before a player has run Awake.
 */
#include "shell/Sound2D.h"

#include <utility>

#include "engine/assets/Resources.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/AudioTweens.h"
#include "engine/tween/Tweens.h"
#include "shell/Archive.h"

using engine::AudioSource;
using engine::Ref;

engine::Hook<std::shared_ptr<const engine::AudioClip>(const std::string& clipResName)> Sound2D::loadAudioClip;
Ref<Sound2D> Sound2D::_instance;
// True until the switch is first read or set; after that the cached value is used and Archive is
// not asked again.
bool Sound2D::sFirstReadSoundEffectMute = true;
bool Sound2D::sIsSoundEffectMute = false;
bool Sound2D::sFirstReadBackgroundMute = true;
bool Sound2D::sIsBackgroundMute = false;
Ref<AudioSource> Sound2D::sAudioBackgroundSource;
std::string Sound2D::sLastClipResName;
std::map<int, Ref<AudioSource>> Sound2D::sAudioEffectSources;
// The pool: sources stay here after their sound ends, while the id map above names only those
// handed out for an effect.
std::vector<Ref<AudioSource>> Sound2D::sAudioEffectSourceBuffer;
int Sound2D::sAutomaticId = 0;
bool Sound2D::sNoPlayerLogged = false;

// Puts the static state above back to its initial values. A static added to the class needs a line
// here too, or its value would carry over a reset.
const bool Sound2D::kResetRegistered = engine::Engine::AddProcessReset([] {
  loadAudioClip.Clear();
  _instance = nullptr;
  sFirstReadSoundEffectMute = true;
  sIsSoundEffectMute = false;
  sFirstReadBackgroundMute = true;
  sIsBackgroundMute = false;
  sAudioBackgroundSource = nullptr;
  sLastClipResName.clear();
  sAudioEffectSources.clear();
  sAudioEffectSourceBuffer.clear();
  sAutomaticId = 0;
  sNoPlayerLogged = false;
});

namespace {

constexpr const char* kSoundEffectMuteKey = "IsSoundEffectMute";
constexpr const char* kBackgroundMuteKey = "IsBackgroundMute";

// Music fades must go on while the game is paused.
void FadeVolume(AudioSource* source, float to, float duration, engine::Tween::Callback onKill = nullptr) {
  engine::TweenPtr tween = engine::AudioTweens::Fade(source, to, duration)->SetTimeBase(engine::TimeBase::Unscaled);
  if (onKill) tween->OnKill(std::move(onKill));
}

}  // namespace

// Only the first call without a player is logged, with that call's purpose; later ones return null
// silently until a process reset.
Sound2D* Sound2D::Player(const char* what) {
  if (Sound2D* player = _instance.Get()) return player;
  if (!sNoPlayerLogged) {
    sNoPlayerLogged = true;
    engine::Log::Warning("there is no 2D sound player to {}", what);
  }
  return nullptr;
}

void Sound2D::PlayBackground(const std::string& clipResName, float volume, float fadeInDuration,
                             float lastFadeoutDuration) {
  // The name alone is not enough: if the source has been destroyed, the reference reads empty and
  // the same clip starts anew.
  if (clipResName == sLastClipResName && sAudioBackgroundSource) return;
  Sound2D* player = Player("play music");
  if (!player) return;
  // Must come before the new name and source are stored, because it clears both.
  StopBackground(lastFadeoutDuration);
  sLastClipResName = clipResName;
  // A new source for each track lets the old one go on fading while this one fades in.
  AudioSource* source = player->gameObject()->AddComponent<AudioSource>();
  source->playOnAwake = false;
  source->clip = LoadAudioClip(clipResName);
  source->loop = true;
  // Mute is kept apart from volume, so the fade runs on while muted and unmuting finds the right
  // level.
  source->mute = IsBackgroundMute();
  source->volume = 0;
  FadeVolume(source, volume, fadeInDuration);
  source->Play();
  sAudioBackgroundSource = source;
}

void Sound2D::StopBackground(float fadeoutDuration) {
  if (AudioSource* source = sAudioBackgroundSource.Get()) {
    if (fadeoutDuration > 0.01f) {
      // Ends a fade-in still running, which would otherwise write the volume against the fade-out.
      engine::Tweens::Kill(source);
      // Removed when the fade ends, on the fade's own clock: a delayed
      // destroy would wait on scaled time and never come while paused.
      const Ref<AudioSource> fading = source;
      FadeVolume(source, 0, fadeoutDuration, [fading] {
        if (AudioSource* s = fading.Get()) engine::Destroy(s);
      });
    } else {
      source->Stop();
      engine::Destroy(source);
    }
  }
  // The reference is dropped even while the old source is still fading, which frees the place for
  // the next track.
  sAudioBackgroundSource = nullptr;
  sLastClipResName.clear();
}

int Sound2D::PlayEffect(const std::string& clipResName, float delay) { return PlayEffect(clipResName, false, delay, 1); }

int Sound2D::PlayEffect(const std::string& clipResName, bool isLoop, float delay, float volume) {
  Sound2D* player = Player("play an effect");
  if (!player) return 0;
  // Incremented before use, so the first id is 1 and 0 stays free to mean that there was no
  // player.
  const int id = ++sAutomaticId;
  AudioSource* source = player->TakeEffectSource();
  // An id whose sound ended and was not yet cleaned up may still name the
  // reused source; it must not reach the new sound.
  std::erase_if(sAudioEffectSources, [source](const auto& entry) { return entry.second.Get() == source; });
  sAudioEffectSources[id] = source;
  source->clip = LoadAudioClip(clipResName);
  source->loop = isLoop;
  source->mute = IsSoundEffectMute();
  source->volume = volume;
  source->playOnAwake = false;
  if (delay > 0)
    source->PlayDelayed(delay);
  else
    source->Play();
  return id;
}

AudioSource* Sound2D::TakeEffectSource() {
  // Destroyed sources go first, so the loop below can use each reference without a check.
  std::erase_if(sAudioEffectSourceBuffer, [](const Ref<AudioSource>& s) { return !s; });
  for (const Ref<AudioSource>& pooled : sAudioEffectSourceBuffer)
    if (!pooled->isPlaying()) return pooled.Get();
  AudioSource* source = gameObject()->AddComponent<AudioSource>();
  source->playOnAwake = false;
  // The pool grows only when all its sources are busy: three overlapping effects need three
  // sources, and a fourth played after they end reuses the first.
  sAudioEffectSourceBuffer.push_back(source);
  return source;
}

void Sound2D::StopEffect(int id) {
  const auto found = sAudioEffectSources.find(id);
  if (found == sAudioEffectSources.end()) return;
  if (AudioSource* source = found->second.Get()) source->Stop();
  // Only the id is forgotten; the stopped source stays in the pool for the next effect.
  sAudioEffectSources.erase(found);
}

void Sound2D::StopAllEffect() {
  for (const auto& [id, ref] : sAudioEffectSources)
    if (AudioSource* source = ref.Get()) source->Stop();
  sAudioEffectSources.clear();
}

AudioSource* Sound2D::QueryEffect(int id) {
  const auto found = sAudioEffectSources.find(id);
  return found == sAudioEffectSources.end() ? nullptr : found->second.Get();
}

bool Sound2D::IsEffectPlaying(int id) {
  const AudioSource* source = QueryEffect(id);
  return source && source->isPlaying();
}

float Sound2D::GetEffectTime(int id) {
  const AudioSource* source = QueryEffect(id);
  return source ? source->time() : 0;
}

std::shared_ptr<const engine::AudioClip> Sound2D::LoadAudioClip(const std::string& clipResName) {
  // The hook is asked before the check for an empty name, so its handlers are called for empty
  // names too.
  if (!loadAudioClip.empty()) return loadAudioClip.Call(clipResName);
  if (clipResName.empty()) return nullptr;
  return engine::Resources::Load<engine::AudioClip>(clipResName);
}

void Sound2D::OverrideLoadAudioClip(ClipLoader func) { loadAudioClip.Set(std::move(func)); }

bool Sound2D::IsSoundEffectMute() {
  if (sFirstReadSoundEffectMute) {
    sFirstReadSoundEffectMute = false;
    sIsSoundEffectMute = Archive::GetBool(kSoundEffectMuteKey, false);
  }
  return sIsSoundEffectMute;
}

void Sound2D::SetIsSoundEffectMute(bool mute) {
  Archive::SetBool(kSoundEffectMuteKey, mute);
  Archive::Save();
  sFirstReadSoundEffectMute = false;
  sIsSoundEffectMute = mute;
  // Idle sources are set as well, though PlayEffect sets the mute again whenever it reuses one.
  for (const Ref<AudioSource>& pooled : sAudioEffectSourceBuffer)
    if (AudioSource* source = pooled.Get()) source->mute = mute;
}

bool Sound2D::IsBackgroundMute() {
  if (sFirstReadBackgroundMute) {
    sFirstReadBackgroundMute = false;
    sIsBackgroundMute = Archive::GetBool(kBackgroundMuteKey, false);
  }
  return sIsBackgroundMute;
}

void Sound2D::SetIsBackgroundMute(bool mute) {
  Archive::SetBool(kBackgroundMuteKey, mute);
  Archive::Save();
  sFirstReadBackgroundMute = false;
  sIsBackgroundMute = mute;
  if (AudioSource* source = sAudioBackgroundSource.Get()) source->mute = mute;
}

void Sound2D::Awake() {
  _instance = this;
  if (!GetComponent<engine::AudioListener>()) gameObject()->AddComponent<engine::AudioListener>();
}

void Sound2D::Update() {
  if (sAudioEffectSources.empty()) return;
  // Ids are collected first and erased afterwards, since erasing inside the loop would invalidate
  // the map's iterator.
  mWaitRemoveList.clear();
  for (const auto& [id, ref] : sAudioEffectSources) {
    const AudioSource* source = ref.Get();
    if (!source || !source->isPlaying()) mWaitRemoveList.push_back(id);
  }
  for (int id : mWaitRemoveList) sAudioEffectSources.erase(id);
}

void Sound2D::OnDestroy() {
  // A player that has been replaced by a later one must not clear the reference to its successor.
  if (_instance.Get() == this) _instance = nullptr;
}

ENGINE_REGISTER_CLASS(Sound2D, engine::Behaviour) {}
