#pragma once
// A source that plays clips. Nothing is heard (the engine is headless), but
// playback keeps real time: the position advances, delayed starts wait and
// clips end, so game code can ask what is playing and where.
//
// Clock: unscaled time. Audio is not slowed or stopped by the game's time
// scale, so sounds and music go on while the game is paused with a time
// scale of 0; AudioListener::SetPause holds them all. Playback advances once
// a frame in the animation step (see PlaybackServer), and a start counts its
// time from the clock value of the frame that asked for it, as delayed calls
// do: a 0.25 s clip started in frame N stops 0.25 s of unscaled time later.
//
// A source plays only while it is enabled on an active object: disabling it
// stops it, and enabling it with playOnAwake starts its clip again.
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"

namespace engine {

class AudioSource final : public Behaviour {
 public:
  // Authored fields; they may change at any time, playback reads them each
  // frame.
  std::shared_ptr<const AudioClip> clip;  // none plays nothing
  bool loop = false;
  float volume = 1;         // 0 to 1
  bool mute = false;        // plays silently: position and end run as usual
  bool playOnAwake = true;  // plays the clip whenever the source is enabled
  float pitch = 1;          // playback rate; 0 or below holds the position
  float spatialBlend = 0;   // 0 is 2D, 1 fully 3D

  // Plays the clip from its start (restarting it when playing). Without a
  // clip it only stops.
  void Play();
  // Plays after `seconds` of unscaled time; while it waits it counts as
  // playing and its time reads 0.
  void PlayDelayed(float seconds);
  // Stops the clip and every one-shot; the position goes back to 0.
  void Stop();
  // Holds the clip, a waiting start and the one-shots where they are (a
  // source that plays nothing ignores it).
  void Pause();
  void UnPause();
  // Plays a clip once on top of whatever plays, without touching clip or
  // time; isPlaying stays true until the last one-shot ends. Nothing is
  // mixed, so the volume scale is not kept.
  void PlayOneShot(std::shared_ptr<const AudioClip> shot, float volumeScale = 1);

  bool isPlaying() const;
  // The playback position in the clip, in seconds (0 when stopped).
  float time() const;
  // Moves the position, clamped to the clip.
  void SetTime(float seconds);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PlaybackServer;

  enum class State { Stopped, Waiting, Playing };

  struct OneShot {
    std::shared_ptr<const AudioClip> clip;
    float position;
  };

  bool CanPlay(const char* what) const;
  // Brings playback up to this frame's clock before a change, so the change
  // takes effect from this frame on.
  void Settle();
  void Track();
  // Moves playback to the clock value `now`; false once nothing is left to
  // play.
  bool Advance(float now);

  State state_ = State::Stopped;
  bool paused_ = false;
  bool tracked_ = false;  // in the playback server's list
  float position_ = 0;
  float delayLeft_ = 0;
  float lastClock_ = 0;  // unscaled time playback last advanced to
  std::vector<OneShot> oneShots_;
};

}  // namespace engine
