/*
 * Measures a rect's min, preferred and flexible size on one axis and keeps the answer on the rect.
 * GetSizes returns the kept sizes while their mark equals freshness_; otherwise Measure asks the
 * object's layout elements and the result is marked anew. IgnoresLayout keeps its answer the same
 * way, under a mark of its own.
 */
#include "engine/ui/LayoutUtility.h"

#include <algorithm>
#include <climits>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

bool Counts(Component* c) {
  const auto* b = ComponentAs<Behaviour>(c);
  return !b || b->isActiveAndEnabled();
}

// One size's contest among the elements: the highest priority with an
// opinion wins, equal priorities take the largest value.
struct Contest {
  float value = 0;
  int best = INT_MIN;
  void Offer(int priority, float v) {
    // The test is written as !(v >= 0) so that NaN is refused along with negative values.
    if (priority < best || !(v >= 0)) return;
    if (priority > best) {
      value = v;
      best = priority;
    } else {
      value = std::max(value, v);
    }
  }
};

}  // namespace

LayoutSizes LayoutUtility::Measure(const RectTransform* rect, int axis) {
  Contest min, preferred, flexible;
  for (Component* c : rect->gameObject()->components()) {
    const auto* element = ComponentAs<ILayoutElement>(c);
    if (!element || !Counts(c)) continue;
    const int priority = element->layoutPriority();
    // One that can win none of the three is not asked (a group measures its children).
    if (priority < min.best && priority < preferred.best && priority < flexible.best) continue;
    min.Offer(priority, element->minSize(axis));
    preferred.Offer(priority, element->preferredSize(axis));
    flexible.Offer(priority, element->flexibleSize(axis));
  }
  // A min of 50 with a preferred of 30 gives a preferred of 50.
  return {min.value, std::max(min.value, preferred.value), flexible.value};
}

LayoutSizes LayoutUtility::GetSizes(const RectTransform* rect, int axis) {
  if (!rect) return {};
  Kept& kept = rect->keptLayout_;
  if (kept.sizesMark[axis] == freshness_) return kept.sizes[axis];
  const bool outer = readsUnwatched_;
  // Cleared so that the flag tells of this measurement alone; measuring a group may come back here
  // for its children.
  readsUnwatched_ = false;
  kept.sizes[axis] = Measure(rect, axis);
  // freshness_ starts at 1 and only grows, so a mark of 0 is stale at the next read.
  kept.sizesMark[axis] = readsUnwatched_ ? 0 : freshness_;
  // Passes the flag on to the measurement this one is nested in, whose sizes may include these.
  readsUnwatched_ = outer || readsUnwatched_;
  return kept.sizes[axis];
}

bool LayoutUtility::MeasureIgnoring(const RectTransform* rect) {
  for (Component* c : rect->gameObject()->components())
    if (const auto* ignorer = ComponentAs<ILayoutIgnorer>(c); ignorer && Counts(c) && ignorer->ignoreLayout())
      return true;
  return false;
}

bool LayoutUtility::IgnoresLayout(const RectTransform* rect) {
  Kept& kept = rect->keptLayout_;
  if (kept.ignoresMark != freshness_) {
    kept.ignoresLayout = MeasureIgnoring(rect);
    kept.ignoresMark = freshness_;
  }
  return kept.ignoresLayout;
}

void LayoutUtility::MarkStale(const RectTransform* rect) { rect->keptLayout_ = {}; }

}  // namespace engine
