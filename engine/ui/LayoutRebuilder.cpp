#include "engine/ui/LayoutRebuilder.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

int Depth(const Component* c) {
  int depth = 0;
  for (const Transform* t = c->transform()->parent(); t; t = t->parent()) ++depth;
  return depth;
}

}  // namespace

void LayoutRebuilder::Rebuild(std::vector<Behaviour*> controllers) {
  struct Entry {
    Ref<Behaviour> behaviour;
    int depth;
    bool self;
  };
  std::vector<Entry> order;
  for (Behaviour* b : controllers)
    if (b && b->isActiveAndEnabled() && dynamic_cast<ILayoutController*>(b))
      order.push_back({b, Depth(b), dynamic_cast<ILayoutSelfController*>(b) != nullptr});
  std::stable_sort(order.begin(), order.end(), [](const Entry& a, const Entry& b) {
    return a.depth != b.depth ? a.depth < b.depth : a.self && !b.self;
  });
  for (int axis = 0; axis < 2; ++axis)
    for (const Entry& e : order)
      if (Behaviour* b = e.behaviour.Get(); b && b->isActiveAndEnabled())
        CallContained("layout", b, [b, axis] { dynamic_cast<ILayoutController*>(b)->SetLayout(axis); });
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* rect) {
  if (!rect) return;
  Rebuild(rect->gameObject()->GetComponentsInChildren<Behaviour>());
}

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rect) {
  for (Transform* t = rect; t; t = t->parent())
    for (Component* c : t->gameObject()->components())
      if (auto* controller = dynamic_cast<ILayoutController*>(c)) controller->SetLayoutDirty();
}

}  // namespace engine
