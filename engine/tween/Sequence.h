#pragma once
// A timeline of tweens, intervals and callbacks. Children run on the
// sequence's clock (their own time base and pause do not apply); a child
// whose target is destroyed is skipped while the rest goes on. A sequence
// can be added to until it starts or is nested; a tween can join one
// sequence, before it has started.
//
// Going backwards (the second leg of a back-and-forth loop) children are
// shown in reverse order and callbacks fire again as their time is passed.
#include <vector>

#include "engine/tween/Tween.h"

namespace engine {

class Sequence final : public Tween {
 public:
  Sequence() : Tween(0) {}

  // At the end of the timeline.
  std::shared_ptr<Sequence> Append(TweenPtr tween);
  // At the start of the last thing appended, joined or inserted.
  std::shared_ptr<Sequence> Join(TweenPtr tween);
  std::shared_ptr<Sequence> Insert(float at, TweenPtr tween);
  std::shared_ptr<Sequence> AppendInterval(float seconds);
  std::shared_ptr<Sequence> AppendCallback(Callback callback);
  std::shared_ptr<Sequence> InsertCallback(float at, Callback callback);

 private:
  enum class Kind { Tween, Interval, Callback };
  enum class Placement { AtEnd, WithLast, At };
  struct Entry {
    Kind kind;
    Placement placement;
    float requested = 0;  // Placement::At: the time; intervals: the length
    TweenPtr tween;
    Callback callback;
    float start = 0;  // set by Layout
    float end = 0;
  };

  std::shared_ptr<Sequence> Self();
  bool Open() const;
  std::shared_ptr<Sequence> AddTween(Placement placement, float at, TweenPtr tween);
  std::shared_ptr<Sequence> AddEntry(Entry entry);
  void Layout() override;
  void Render(int prevLeg, float prevTime, int leg, float time) override;
  void RewindRender() override;
  void DropCallbacks() override;
  // Sequence time of a leg's time (back-and-forth legs run backwards).
  float Local(int leg, float time) const;
  void Sweep(float from, float to);
  void RenderChild(Entry& entry, float time);

  std::vector<Entry> entries_;
};

}  // namespace engine
