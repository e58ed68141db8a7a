#include "engine/audio/PlaybackServer.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/VideoPlayer.h"
#include "engine/core/Time.h"

namespace engine {

PlaybackServer& PlaybackServer::Current() { return Engine::Current().Service<PlaybackServer>(); }

void PlaybackServer::Add(AudioSource* source) { sources_.emplace_back(source); }

void PlaybackServer::Add(VideoPlayer* player) { players_.emplace_back(player); }

// Players added while the list is advanced (by an event handler) join the
// next step; one that stops leaves the list and joins again when it plays.
template <typename T>
void PlaybackServer::AdvanceAll(std::vector<Ref<T>>& list, const char* what) {
  const float now = Time::unscaledTime();
  const size_t count = list.size();
  std::vector<Ref<T>> kept;
  for (size_t i = 0; i < count; ++i) {
    T* player = list[i].Get();
    if (!player) continue;
    bool more = false;
    CallContained(what, player, [&] { more = player->Advance(now); });
    if (more)
      kept.push_back(player);
    else
      player->tracked_ = false;
  }
  kept.insert(kept.end(), list.begin() + static_cast<std::ptrdiff_t>(count), list.end());
  list = std::move(kept);
}

void PlaybackServer::OnAnimate() {
  AdvanceAll(sources_, "audio playback");
  AdvanceAll(players_, "video playback");
}

}  // namespace engine
