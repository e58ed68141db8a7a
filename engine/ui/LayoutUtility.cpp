#include "engine/ui/LayoutUtility.h"

#include <algorithm>
#include <climits>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

bool Counts(const Component* c) {
  const auto* b = dynamic_cast<const Behaviour*>(c);
  return !b || b->isActiveAndEnabled();
}

template <typename F>
float LayoutProperty(const RectTransform* rect, F property) {
  if (!rect) return 0;
  float value = 0;
  int best = INT_MIN;
  for (const Component* c : rect->gameObject()->components()) {
    const auto* element = dynamic_cast<const ILayoutElement*>(c);
    if (!element || !Counts(c)) continue;
    const int priority = element->layoutPriority();
    if (priority < best) continue;
    const float v = property(*element);
    if (!(v >= 0)) continue;
    if (priority > best) {
      value = v;
      best = priority;
    } else {
      value = std::max(value, v);
    }
  }
  return value;
}

}  // namespace

float LayoutUtility::GetMinSize(const RectTransform* rect, int axis) {
  return LayoutProperty(rect, [axis](const ILayoutElement& e) { return e.minSize(axis); });
}

float LayoutUtility::GetPreferredSize(const RectTransform* rect, int axis) {
  return std::max(GetMinSize(rect, axis),
                  LayoutProperty(rect, [axis](const ILayoutElement& e) { return e.preferredSize(axis); }));
}

float LayoutUtility::GetFlexibleSize(const RectTransform* rect, int axis) {
  return LayoutProperty(rect, [axis](const ILayoutElement& e) { return e.flexibleSize(axis); });
}

bool LayoutUtility::IgnoresLayout(const RectTransform* rect) {
  for (const Component* c : rect->gameObject()->components())
    if (const auto* ignorer = dynamic_cast<const ILayoutIgnorer*>(c); ignorer && Counts(c) && ignorer->ignoreLayout())
      return true;
  return false;
}

}  // namespace engine
