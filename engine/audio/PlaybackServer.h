#pragma once
// Advances every audio source and video player that has something to play,
// once a frame in the animation step (9), where clips of animators advance
// too. Players register themselves when they start and leave the list when
// they stop or are destroyed, so idle ones cost nothing.
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"

namespace engine {

class AudioSource;
class VideoPlayer;

class PlaybackServer final : public EngineService {
 public:
  static constexpr ServiceSlot kSlot = ServiceSlot::Playback;
  // The current engine's server.
  static PlaybackServer& Current();

  void Add(AudioSource* source);
  void Add(VideoPlayer* player);

  void OnAnimate() override;

 private:
  template <typename T>
  static void AdvanceAll(std::vector<Ref<T>>& list, const char* what);

  std::vector<Ref<AudioSource>> sources_;
  std::vector<Ref<VideoPlayer>> players_;
};

}  // namespace engine
