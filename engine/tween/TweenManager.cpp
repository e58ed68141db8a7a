#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"

namespace engine {

TweenManager::~TweenManager() {
  // Tweens still running when the engine ends stop without callbacks.
  for (const TweenPtr& t : tweens_) t->Stop();
}

void TweenManager::Add(TweenPtr tween) { tweens_.push_back(std::move(tween)); }

void TweenManager::OnTweens() {
  const size_t count = tweens_.size();
  for (size_t i = 0; i < count; ++i) {
    const TweenPtr tween = tweens_[i];  // held: a callback may kill it
    try {
      tween->Advance();
    } catch (const std::exception& e) {
      Log::Error("tween stopped: {}", e.what());
      tween->Stop();
    } catch (...) {
      Log::Error("tween stopped by an unknown exception");
      tween->Stop();
    }
  }
  std::erase_if(tweens_, [](const TweenPtr& t) { return !t->active() || t->nested(); });
}

std::vector<TweenPtr> TweenManager::Live() const {
  std::vector<TweenPtr> out;
  for (const TweenPtr& t : tweens_)
    if (t->active() && !t->nested()) out.push_back(t);
  return out;
}

}  // namespace engine
