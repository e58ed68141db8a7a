#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <exception>
#include <memory>

#include "engine/core/Contained.h"

namespace engine {
namespace {

template <typename Key, typename Map>
void Remove(Map& map, const Key& key, const Tween* tween) {
  auto found = map.find(key);
  if (found == map.end()) return;
  std::erase(found->second, tween);
  if (found->second.empty()) map.erase(found);
}

}  // namespace

TweenManager::~TweenManager() {
  // Tweens still running when the engine ends stop without callbacks.
  for (const TweenPtr& t : tweens_) {
    t->Stop();
    t->manager_ = nullptr;
  }
}

void TweenManager::Add(TweenPtr tween) {
  tween->manager_ = this;
  tween->serial_ = ++serials_;
  File(*tween);
  tweens_.push_back(std::move(tween));
}

void TweenManager::File(Tween& tween) {
  // A target or id set after later tweens were made still takes its place in creation order.
  auto insert = [&tween](std::vector<Tween*>& list) {
    auto at = list.end();
    while (at != list.begin() && (*(at - 1))->serial_ > tween.serial_) --at;
    list.insert(at, &tween);
  };
  if (tween.targetKey_) insert(byTarget_[tween.targetKey_]);
  if (!tween.id_.empty()) insert(byId_[tween.id_]);
}

void TweenManager::Unfile(Tween& tween) {
  if (tween.targetKey_) Remove(byTarget_, tween.targetKey_, &tween);
  if (!tween.id_.empty()) Remove(byId_, tween.id_, &tween);
}

void TweenManager::OnTweens() {
  const size_t count = tweens_.size();
  for (size_t i = 0; i < count; ++i) {
    const TweenPtr tween = tweens_[i];  // held: a callback may kill it
    try {
      tween->Advance();
    } catch (...) {
      Contained::Report("a tween, which stopped,", "?", std::current_exception());
      tween->Stop();
    }
  }
  std::erase_if(tweens_, [this](const TweenPtr& t) {
    if (t->active() && !t->nested()) return false;
    Unfile(*t);
    t->manager_ = nullptr;
    return true;
  });
}

template <typename Candidates, typename Match>
int TweenManager::Act(const Candidates& candidates, Match match, const Action& act) {
  // The ones reached are held apart from the lists, which callbacks may
  // change; a call from inside a callback takes the stretch after this one's.
  const size_t first = reached_.size();
  for (const auto& candidate : candidates) {
    Tween* t = std::to_address(candidate);
    if (t->active() && !t->nested() && match(*t)) reached_.push_back(t->shared_from_this());
  }
  const size_t end = reached_.size();
  int count = 0;
  for (size_t i = first; i < end; ++i) {
    const TweenPtr t = reached_[i];  // a copy: a nested call may move the list
    if (!t->active() || !match(*t)) continue;  // an earlier one's callback may have ended it
    act(*t);
    ++count;
  }
  reached_.resize(first);
  return count;
}

int TweenManager::ForEach(const Object* target, const Action& act) {
  if (!target) return 0;
  const auto found = byTarget_.find(target);
  if (found == byTarget_.end()) return 0;
  // A destroyed target's address may have been given to a new object.
  return Act(found->second, [target](const Tween& t) { return t.target() == target; }, act);
}

int TweenManager::ForEach(const TweenId& id, const Action& act) {
  if (id.empty()) return 0;
  const auto found = byId_.find(id);
  if (found == byId_.end()) return 0;
  return Act(found->second, [&id](const Tween& t) { return t.id() == id; }, act);
}

int TweenManager::ForAll(const Action& act) {
  return Act(tweens_, [](const Tween&) { return true; }, act);
}

}  // namespace engine
