/*
 * Tracks playback by the clock alone, as a state machine of stopped, waiting and playing plus a
 * list of one-shots. The starting methods settle to the current clock, change the state and then
 * add the source to PlaybackServer; Advance does the moving, by the time since lastClock_. While
 * paused_ is set the clock value still moves on but positions do not, so held time is not made up
 * later.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/audio/PlaybackServer.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

bool AudioSource::CanPlay(const char* what) const {
  if (isActiveAndEnabled()) return true;
  Log::Warning("cannot {} on '{}': its audio source is disabled", what, name());
  return false;
}

void AudioSource::Settle() {
  if (tracked_)
    Advance(Time::unscaledTime());
  else
    lastClock_ = Time::unscaledTime();
}

void AudioSource::Track() {
  if (tracked_) return;
  tracked_ = true;
  PlaybackServer::Current().Add(this);
}

void AudioSource::Play() {
  if (!CanPlay("play")) return;
  Settle();
  // Clearing the pause also releases one-shots that were held.
  paused_ = false;
  position_ = 0;
  delayLeft_ = 0;
  state_ = clip ? State::Playing : State::Stopped;
  if (state_ != State::Stopped) Track();
}

void AudioSource::PlayDelayed(float seconds) {
  if (!CanPlay("play")) return;
  Settle();
  paused_ = false;
  position_ = 0;
  delayLeft_ = seconds > 0 ? seconds : 0;
  state_ = clip ? State::Waiting : State::Stopped;
  if (state_ != State::Stopped) Track();
}

void AudioSource::Stop() {
  state_ = State::Stopped;
  paused_ = false;
  position_ = 0;
  delayLeft_ = 0;
  oneShots_.clear();
}

void AudioSource::Pause() {
  if (state_ == State::Stopped && oneShots_.empty()) return;
  Settle();
  paused_ = true;
}

void AudioSource::UnPause() {
  // Runs while paused_ is still set, so Advance brings the clock to now without moving anything;
  // clearing the flag first would count the time since the last advance as played.
  Settle();
  paused_ = false;
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> shot, float /*volumeScale*/) {
  if (!CanPlay("play a one-shot")) return;
  if (!shot) {
    Log::Warning("a one-shot on '{}' has no clip", name());
    return;
  }
  Settle();
  oneShots_.push_back({std::move(shot), 0});
  Track();
}

bool AudioSource::isPlaying() const {
  if (paused_) return false;
  return state_ != State::Stopped || !oneShots_.empty();
}

float AudioSource::time() const { return state_ == State::Playing ? position_ : 0; }

void AudioSource::SetTime(float seconds) {
  Settle();
  const float length = clip ? clip->length() : 0;
  // Negative and NaN input become 0, and having no clip gives a length of 0, so the position stays
  // in range.
  position_ = std::clamp(seconds >= 0 ? seconds : 0, 0.0f, length);
}

bool AudioSource::Advance(float now) {
  const float elapsed = std::max(0.0f, now - lastClock_);
  lastClock_ = now;
  if (!paused_ && !AudioListener::pause()) {
    const float rate = pitch > 0 ? pitch : 0;
    float played = elapsed;  // seconds of this frame the clip itself played
    if (state_ == State::Waiting) {
      delayLeft_ -= elapsed;
      if (delayLeft_ > 0) {
        played = 0;
      } else {
        // A 0.1 s wait met by a 0.25 s step leaves delayLeft_ at -0.15, so the clip plays for the
        // remaining 0.15 s.
        played = -delayLeft_;
        delayLeft_ = 0;
        state_ = State::Playing;
      }
    }
    if (state_ == State::Playing) {
      // The current clip decides the end, even when it was swapped mid-play.
      const float length = clip ? clip->length() : 0;
      position_ += played * rate;
      if (position_ >= length) {
        // fmod keeps the overshoot: 5.5 in a 2 s clip becomes 1.5. A length of 0 would make it
        // NaN, so such a clip stops even with loop set.
        if (loop && length > 0) {
          position_ = std::fmod(position_, length);
        } else {
          state_ = State::Stopped;
          position_ = 0;
        }
      }
    }
    // One-shots use elapsed, not played: the clip's start delay does not hold them back.
    for (OneShot& shot : oneShots_) shot.position += elapsed * rate;
    std::erase_if(oneShots_, [](const OneShot& shot) { return shot.position >= shot.clip->length(); });
  }
  return state_ != State::Stopped || !oneShots_.empty();
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

// Registers the authored fields and the start, stop and pause methods by name; playback state such
// as position_ stays out.
ENGINE_REGISTER_CLASS(AudioSource, Behaviour) {
  c.Field("clip", &AudioSource::clip);
  c.Field("loop", &AudioSource::loop);
  c.Field("volume", &AudioSource::volume, {0, 1, 1});
  c.Field("mute", &AudioSource::mute);
  c.Field("playOnAwake", &AudioSource::playOnAwake);
  c.Field("pitch", &AudioSource::pitch, {0, 3, 1});
  c.Field("spatialBlend", &AudioSource::spatialBlend, {0, 1});
  c.Method("Play", &AudioSource::Play);
  c.Method("PlayDelayed", &AudioSource::PlayDelayed);
  c.Method("Stop", &AudioSource::Stop);
  c.Method("Pause", &AudioSource::Pause);
  c.Method("UnPause", &AudioSource::UnPause);
}

}  // namespace engine
