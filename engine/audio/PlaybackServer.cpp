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
  // Compacted in place (by index: a player may start another, which moves
  // the list), so a frame allocates nothing.
  size_t kept = 0;
  for (size_t i = 0; i < count; ++i) {
    T* player = list[i].Get();
    if (!player) continue;
    bool more = false;
    CallContained(what, player, [&] { more = player->Advance(now); });
    if (more)
      list[kept++] = player;
    else
      player->tracked_ = false;
  }
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(kept), list.begin() + static_cast<std::ptrdiff_t>(count));
}

void PlaybackServer::OnAnimate() {
  AdvanceAll(sources_, "audio playback");
  AdvanceAll(players_, "video playback");
}

}  // namespace engine
