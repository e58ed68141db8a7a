#pragma once
// Runs the live tweens in step 8 of each frame, in creation order; tweens
// made during the pass first run in the next one. A tween that throws from
// its getter or setter is stopped and logged; callbacks are contained one
// by one. Tweens are filed by target and by id, so reaching those of one
// object costs the same however many others run.
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"

namespace engine {

class TweenManager final : public EngineService {
 public:
  static constexpr ServiceSlot kSlot = ServiceSlot::Tweens;
  // The current engine's.
  static TweenManager& Current() { return Engine::Current().Service<TweenManager>(); }
  ~TweenManager() override;

  void OnTweens() override;
  void Add(TweenPtr tween);
  using Action = std::function<void(Tween&)>;
  // Act on the live top-level tweens (not those inside sequences) on a
  // target, with an id, or all: those live at the call, in creation order,
  // skipping any that an earlier one's callback ended. They return how many
  // were reached.
  int ForEach(const Object* target, const Action& act);
  int ForEach(const TweenId& id, const Action& act);
  int ForAll(const Action& act);
  // A different seed for each shake, the same in every run.
  uint32_t NextSeed() { return ++seeds_; }

 private:
  friend class Tween;
  void File(Tween& tween);
  void Unfile(Tween& tween);
  template <typename Candidates, typename Match>
  int Act(const Candidates& candidates, Match match, const Action& act);

  std::vector<TweenPtr> tweens_;
  std::unordered_map<const Object*, std::vector<Tween*>> byTarget_;  // each list in creation order
  std::unordered_map<TweenId, std::vector<Tween*>, TweenId::Hash> byId_;
  std::vector<TweenPtr> reached_;  // the tweens being acted on, one stretch per call in progress
  uint64_t serials_ = 0;
  uint32_t seeds_ = 0;
};

}  // namespace engine
