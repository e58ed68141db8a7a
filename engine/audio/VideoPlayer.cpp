/*
 * Keeps the timeline of a video: Prepare and Play load a clip and put the player on the
 * PlaybackServer's list, and the server calls Advance each animation step until it returns false.
 * Advance reports how a preparation went, draws the picture, adds the elapsed time to position_
 * and raises the end events. Play, Pause and SetTime call Settle first, so the time up to the call
 * is counted under the old state. Handlers may stop, restart or destroy the player, so Advance
 * updates its state before raising an event and checks alive() afterwards.
 */
#include "engine/audio/VideoPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/PlaybackServer.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// A frame longer than many loops of a very short clip reports this many at
// most, so a bad length cannot stall the frame.
constexpr int kMaxLoopEventsPerStep = 100;

}  // namespace

std::shared_ptr<const VideoClip> VideoPlayer::Load(std::string& error) const {
  if (source == VideoSource::VideoClip) return clip;
  if (url.empty()) return nullptr;
  std::string path = url;
  if (path.starts_with("file://")) {
    path.erase(0, 7);
  } else if (path.find("://") != std::string::npos) {
    error = "only local files can be played, not '" + url + "'";
    return nullptr;
  }
  try {
    return VideoClip::FromFile(path);
  } catch (const std::exception& e) {
    error = e.what();
    return nullptr;
  }
}

// tracked_ mirrors membership in the server's list, and PlaybackServer clears it when the player
// leaves. A Stop and a Play between two steps find it still set, so the player is not listed
// twice.
void VideoPlayer::Track() {
  if (tracked_) return;
  tracked_ = true;
  PlaybackServer::Current().Add(this);
}

void VideoPlayer::Settle() {
  const float now = Time::unscaledTime();
  if (playing_ && isPrepared()) {
    const float rate = playbackSpeed > 0 ? playbackSpeed : 0;
    // From position 2, at speed 1.5 and 0.2 seconds after the last clock, this gives 2.3. It stops
    // at the length and does not wrap, even when looping.
    position_ = std::min(position_ + std::max(0.0f, now - lastClock_) * rate, prepared_->length());
  }
  // Moves on even when nothing plays, so paused or stopped time is not added later.
  lastClock_ = now;
}

void VideoPlayer::Prepare() {
  if (prepared_ || preparing_) return;
  std::string error;
  prepared_ = Load(error);
  if (!prepared_ && error.empty()) return;
  error_ = std::move(error);
  // Set after a failed load too, because Advance raises errorReceived only while this is set.
  preparing_ = true;
  Track();
}

void VideoPlayer::Play() {
  if (!isActiveAndEnabled()) {
    Log::Warning("cannot play on '{}': its video player is disabled", name());
    return;
  }
  Settle();
  Prepare();
  if (!prepared_ && !preparing_) return;
  if (!playing_ && !paused_) position_ = 0;  // stopped, or ended
  playing_ = true;
  paused_ = false;
  Track();
}

void VideoPlayer::Pause() {
  if (!playing_) return;
  Settle();
  playing_ = false;
  paused_ = true;
}

// The player stays listed until the next Advance finds nothing to do and returns false. Clearing
// preparing_ and error_ also drops a preparation event that was still due.
void VideoPlayer::Stop() {
  playing_ = false;
  paused_ = false;
  preparing_ = false;
  prepared_.reset();
  error_.clear();
  position_ = 0;
}

void VideoPlayer::SetTime(float seconds) {
  if (!prepared_) return;
  // Brings lastClock_ up to now; otherwise the next step would add time from before the jump to
  // the new position.
  Settle();
  position_ = std::clamp(seconds >= 0 ? seconds : 0, 0.0f, prepared_->length());
}

// The prepared clip wins over the clip field, which may have been changed since.
float VideoPlayer::length() const {
  if (prepared_) return prepared_->length();
  return source == VideoSource::VideoClip && clip ? clip->length() : 0;
}

int VideoPlayer::width() const {
  if (prepared_) return prepared_->width();
  return source == VideoSource::VideoClip && clip ? clip->width() : 0;
}

int VideoPlayer::height() const {
  if (prepared_) return prepared_->height();
  return source == VideoSource::VideoClip && clip ? clip->height() : 0;
}

bool VideoPlayer::Advance(float now) {
  if (preparing_) {
    // Cleared before the events, so a handler sees isPrepared() as true after success and can
    // prepare again after an error.
    preparing_ = false;
    if (!error_.empty()) {
      // Taken out first, since a handler that calls Stop or Prepare writes to error_.
      const std::string error = std::move(error_);
      error_.clear();
      playing_ = false;
      Log::Error("video player '{}' cannot prepare its video: {}", name(), error);
      CallContained("errorReceived", this, [&] { errorReceived.Raise(this, error); });
    } else {
      CallContained("prepareCompleted", this, [&] { prepareCompleted.Raise(this); });
    }
    if (!alive()) return false;
  }
  const float elapsed = std::max(0.0f, now - lastClock_);
  lastClock_ = now;
  // A handler may have stopped the player and prepared anew; it then stays listed, so the next
  // step can report that.
  if (!playing_ || !isPrepared()) return alive() && preparing_;
  DrawFrame();
  const float length = prepared_->length();
  position_ += elapsed * (playbackSpeed > 0 ? playbackSpeed : 0);
  if (position_ < length) return true;
  if (!isLooping) {
    position_ = length;
    // Set before the event, so a handler that calls Play starts again from 0.
    playing_ = false;
    CallContained("loopPointReached", this, [&] { loopPointReached.Raise(this); });
  } else {
    // With a length of 0.5 and a position of 1.7 this is 3 loops, and 0.2 remains as the new
    // position.
    const double loops = std::floor(static_cast<double>(position_) / length);
    position_ = std::fmod(position_, length);
    for (int i = 0; i < std::min(loops, double{kMaxLoopEventsPerStep}) && alive() && playing_; ++i)
      CallContained("loopPointReached", this, [&] { loopPointReached.Raise(this); });
  }
  return alive() && (preparing_ || playing_);
}

void VideoPlayer::DrawFrame() {
  RenderTexture* target = targetTexture.get();
  const Drawn now{target, prepared_.get(), aspectRatio};
  if (!target || !prepared_ || now == drawn_) return;
  drawn_ = now;
  const float W = static_cast<float>(target->width());
  const float H = static_cast<float>(target->height());
  float w = static_cast<float>(prepared_->width());
  float h = static_cast<float>(prepared_->height());
  // An unknown size has to be caught here, as the scale factors below divide by w and h.
  if (w <= 0 || h <= 0 || aspectRatio == VideoAspectRatio::Stretch) {
    w = W;
    h = H;
  } else if (aspectRatio != VideoAspectRatio::NoScaling) {
    // A 640 by 360 clip in a 256 by 256 texture has factors of 0.4 and about 0.71. FitInside takes
    // 0.4 and covers rows 56 to 199; FitOutside takes 0.71, and its sides are cut off.
    const float byWidth = W / w;
    const float byHeight = H / h;
    const float scale = aspectRatio == VideoAspectRatio::FitVertically     ? byHeight
                        : aspectRatio == VideoAspectRatio::FitHorizontally ? byWidth
                        : aspectRatio == VideoAspectRatio::FitOutside      ? std::max(byWidth, byHeight)
                                                                           : std::min(byWidth, byHeight);
    w *= scale;
    h *= scale;
  }
  // Centred, and clipped to the texture.
  const int x0 = std::max(0, static_cast<int>(std::lround((W - w) / 2)));
  const int y0 = std::max(0, static_cast<int>(std::lround((H - h) / 2)));
  const int x1 = std::min(target->width(), static_cast<int>(std::lround((W + w) / 2)));
  const int y1 = std::min(target->height(), static_cast<int>(std::lround((H + h) / 2)));
  target->Fill(Color(0, 0, 0, 1));
  const Color grey(kPictureGrey, kPictureGrey, kPictureGrey, 1);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) target->SetPixel(x, y, grey);
}

void VideoPlayer::OnEnable() {
  if (playOnAwake) Play();
}

void VideoPlayer::OnDisable() { Stop(); }

// Tracks past the last one a clip can carry are ignored.
void VideoPlayer::SetDirectAudioMute(int track, bool mute) {
  if (track >= 0 && track < kMaxAudioTracks) trackMuted_[track] = mute;
}

// Tracks outside 0 to 7 read as not muted.
bool VideoPlayer::GetDirectAudioMute(int track) const {
  return track >= 0 && track < kMaxAudioTracks && trackMuted_[track];
}

ENGINE_REGISTER_CLASS(VideoPlayer, Behaviour) {
  c.Field("source", &VideoPlayer::source);
  c.Field("clip", &VideoPlayer::clip);
  c.Field("url", &VideoPlayer::url);
  c.Field("playOnAwake", &VideoPlayer::playOnAwake);
  c.Field("isLooping", &VideoPlayer::isLooping);
  c.Field("playbackSpeed", &VideoPlayer::playbackSpeed, {0, 10, 1});
  c.Field("aspectRatio", &VideoPlayer::aspectRatio);
  c.Method("Prepare", &VideoPlayer::Prepare);
  c.Method("Play", &VideoPlayer::Play);
  c.Method("Pause", &VideoPlayer::Pause);
  c.Method("Stop", &VideoPlayer::Stop);
}

}  // namespace engine
