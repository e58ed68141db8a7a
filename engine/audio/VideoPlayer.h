#pragma once
// A video player. Nothing is decoded; the player keeps the video's
// timeline: it prepares the clip (learning its length), plays, pauses,
// loops, and reports reaching the end. With a target texture it draws its
// picture there: the area the clip's picture covers under the scaling mode,
// opaque grey on black (the whole texture while the clip's size is not
// known). Every frame of an undecoded clip is that same picture, so it is
// drawn only when playback reaches a frame after the target, the mode or
// the clip changed.
//
// Clock: unscaled time, like audio, advanced in the animation step (see
// PlaybackServer); a start counts from the clock value of the frame that
// asked for it. Preparing reads the clip at once; prepareCompleted (or
// errorReceived) is raised in the next animation step, and so are the end
// events. An exception in a handler is logged and the frame goes on.
//
// The player runs only while it is enabled on an active object: disabling
// it stops it, and enabling it with playOnAwake plays again.
#include <memory>
#include <string>

#include "engine/audio/VideoAspectRatio.h"
#include "engine/audio/VideoClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/EnumTable.h"
#include "engine/core/Event.h"
#include "engine/render/RenderTexture.h"

namespace engine {

enum class VideoSource { VideoClip, Url };
ENGINE_REGISTER_ENUM(VideoSource, {{"VideoClip", VideoSource::VideoClip}, {"Url", VideoSource::Url}})

class VideoPlayer final : public Behaviour {
 public:
  // Authored fields. A change of source, clip or url is taken up by the
  // next Prepare or Play after a Stop.
  VideoSource source = VideoSource::VideoClip;
  std::shared_ptr<const VideoClip> clip;
  // A file path, or a "file://" URL; the file is video metadata or an MP4
  // (see VideoClip::FromFile). Other schemes are refused.
  std::string url;
  bool playOnAwake = true;
  bool isLooping = false;
  float playbackSpeed = 1;  // 0 or below holds the picture
  VideoAspectRatio aspectRatio = VideoAspectRatio::FitInside;
  // Where the frames are drawn; none draws nothing.
  std::shared_ptr<RenderTexture> targetTexture;
  // The grey of the picture; the bars around it are black.
  static constexpr float kPictureGrey = 128 / 255.0f;  // exact in 8 bits

  // Raised once the clip is ready, and on every pass of the end: when not
  // looping playback then stops at the end; when looping it goes on from
  // the start, once per loop.
  Event<VideoPlayer*> prepareCompleted;
  Event<VideoPlayer*> loopPointReached;
  // Raised instead of prepareCompleted when the clip cannot be read.
  Event<VideoPlayer*, const std::string&> errorReceived;

  // Reads the source now. Nothing happens without a clip or url.
  void Prepare();
  // Prepares when needed and plays: from where it paused, or from the start
  // once stopped or at the end.
  void Play();
  void Pause();
  // Stops, goes back to the start and lets the clip go (the next Play
  // prepares again).
  void Stop();

  bool isPrepared() const { return prepared_ && !preparing_; }
  // True from Play until a pause, a stop or the end, also while preparing.
  bool isPlaying() const { return playing_; }
  bool isPaused() const { return paused_; }
  // Seconds into the clip.
  float time() const { return position_; }
  // Moves the position, clamped to the clip; needs a prepared clip.
  void SetTime(float seconds);
  // Seconds; 0 until a clip is known (an assigned clip is known at once, a
  // url once prepared).
  float length() const;
  int width() const;
  int height() const;

  // The mute of one of the clip's audio tracks played straight to the device.
  void SetDirectAudioMute(int track, bool mute);
  bool GetDirectAudioMute(int track) const;
  static constexpr int kMaxAudioTracks = 8;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PlaybackServer;

  // The clip the source names, or none with `error` set when it cannot be
  // read (empty when there is simply none).
  std::shared_ptr<const VideoClip> Load(std::string& error) const;
  // Brings the position up to this frame's clock before a change; the end,
  // if it was passed, is left for the next step to report.
  void Settle();
  void Track();
  // Moves playback to the clock value `now`, raising the events that are
  // due; false once nothing is left to do.
  bool Advance(float now);
  // Draws the picture into the target texture unless it already shows it.
  void DrawFrame();

  std::shared_ptr<const VideoClip> prepared_;
  std::string error_;  // a failed preparation, raised at the next step
  bool preparing_ = false;
  bool playing_ = false;
  bool paused_ = false;
  bool tracked_ = false;
  float position_ = 0;
  float lastClock_ = 0;
  bool trackMuted_[kMaxAudioTracks] = {};
  // What the target texture shows, so an unchanged picture is not drawn again.
  struct Drawn {
    const RenderTexture* target = nullptr;
    const VideoClip* clip = nullptr;
    VideoAspectRatio aspectRatio = VideoAspectRatio::FitInside;
    bool operator==(const Drawn&) const = default;
  };
  Drawn drawn_;
};

}  // namespace engine
