// The timer pass against a plain list of calls searched for the earliest one
// each time: over many frames of mixed delays, repeats, equal due times,
// cancels and calls added from calls, both fire the same calls in the same
// order in the same frames.
#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "support/EngineTest.h"
#include "tests/engine/core/Recorder.h"

namespace coretest {
namespace {

using engine::GameObject;
using engine::Time;

struct Fired {
  int id;
  int64_t frame;
  bool operator==(const Fired&) const = default;
};

// What a call does when it fires, the same for the real one and the model's.
struct Effect {
  bool chains = false;          // adds a zero-delay call, which waits for the next pass
  std::string cancels;          // cancels every pending call of this name
};

Effect EffectOf(int id) {
  Effect effect;
  effect.chains = id % 7 == 3;
  if (id % 11 == 5) effect.cancels = "b";
  return effect;
}

class PlainTimers {
 public:
  void Add(int id, const std::string& name, float start, float delay, float period, bool repeating) {
    pending_.push_back({id, name, start, delay < 0 ? 0 : delay, period, repeating, nextSeq_++});
  }
  void Cancel(const std::string& name) {
    std::erase_if(pending_, [&](const Call& c) { return c.name == name; });
    std::erase_if(held_, [&](const Call& c) { return c.name == name; });
  }
  // One pass at `now`: the earliest (by due time, then age) fires until the
  // earliest is not due; calls added meanwhile join after the pass.
  void Pass(float now, int64_t frame, int& nextId, std::vector<Fired>& fired) {
    for (;;) {
      const auto earliest = std::min_element(pending_.begin(), pending_.end(), [](const Call& a, const Call& b) {
        return a.start + a.delay != b.start + b.delay ? a.start + a.delay < b.start + b.delay : a.seq < b.seq;
      });
      if (earliest == pending_.end() || !(now - earliest->start >= earliest->delay)) break;
      Call call = *earliest;
      pending_.erase(earliest);
      if (call.repeating) {
        Call again = call;
        again.start = call.period > 0 ? call.start + call.delay : now;
        again.delay = call.period > 0 ? call.period : 0;
        held_.push_back(again);
      }
      fired.push_back({call.id, frame});
      const Effect effect = EffectOf(call.id);
      if (effect.chains) {
        held_.push_back({nextId++, "chain", now, 0, 0, false, nextSeq_++});
      }
      if (!effect.cancels.empty()) Cancel(effect.cancels);
    }
    pending_.insert(pending_.end(), held_.begin(), held_.end());
    held_.clear();
  }

 private:
  struct Call {
    int id;
    std::string name;
    float start, delay, period;
    bool repeating;
    uint64_t seq;
  };
  std::vector<Call> pending_, held_;
  uint64_t nextSeq_ = 1;
};

class TimerOrder : public testsupport::EngineTest {};

TEST_F(TimerOrder, FiresLikeAPlainSearchForTheEarliestCall) {
  Recorder* owner = GameObject::Create("owner")->AddComponent<Recorder>(nullptr);
  PlainTimers model;
  std::vector<Fired> fired, expected;
  int nextId = 0, nextModelId = 0;
  std::function<void(int)> fire = [&](int id) {
    fired.push_back({id, Time::frameCount()});
    const Effect effect = EffectOf(id);
    if (effect.chains) {
      const int chained = nextId++;
      owner->Invoke("chain", 0, [&fire, chained] { fire(chained); });
    }
    if (!effect.cancels.empty()) owner->CancelInvoke(effect.cancels);
  };
  std::mt19937 random(7);
  const std::vector<float> delays = {0, 1.0f / 64, 0.1f, 0.25f, 0.25f, 0.5f, 1.3f, 3};
  const std::vector<std::string> names = {"a", "b", "c", "d"};
  float lastNow = 0;
  int64_t lastFrame = -1;
  owner->onUpdate = [&] {
    const float now = Time::Now(engine::TimeBase::Scaled);
    const bool first = lastFrame < 0;
    if (!first) model.Pass(lastNow, lastFrame, nextModelId, expected);
    lastNow = now;
    lastFrame = Time::frameCount();
    // A burst at the start fills the run; later frames add a few at a time.
    const int adds = first ? 300 : static_cast<int>(random() % 12);
    for (int i = 0; i < adds; ++i) {
      const int id = nextId++;
      ++nextModelId;
      const std::string& name = names[random() % names.size()];
      const float delay = delays[random() % delays.size()];
      const bool repeating = random() % 4 == 0;
      const float period = repeating ? delays[random() % delays.size()] : 0;
      model.Add(id, name, now, delay, period, repeating);
      if (repeating)
        owner->InvokeRepeating(name, delay, period, [&fire, id] { fire(id); });
      else
        owner->Invoke(name, delay, [&fire, id] { fire(id); });
    }
    if (random() % 9 == 0) {
      const std::string& name = names[random() % names.size()];
      model.Cancel(name);
      owner->CancelInvoke(name);
    }
  };
  Frames(400);
  model.Pass(lastNow, lastFrame, nextModelId, expected);
  ASSERT_GT(fired.size(), 2000u);
  EXPECT_TRUE(fired == expected);
  for (size_t i = 0; i < std::min(fired.size(), expected.size()); ++i)
    if (!(fired[i] == expected[i])) {
      ADD_FAILURE() << "first difference at " << i << ": call " << fired[i].id << " in frame " << fired[i].frame
                    << ", expected call " << expected[i].id << " in frame " << expected[i].frame;
      break;
    }
}

}  // namespace
}  // namespace coretest
