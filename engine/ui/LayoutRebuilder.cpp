#include "engine/ui/LayoutRebuilder.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

int Depth(const Component* c) {
  int depth = 0;
  for (const Transform* t = c->transform()->parent(); t; t = t->parent()) ++depth;
  return depth;
}

// None while the engine is torn down or runs without the UI layer.
CanvasUpdateRegistry* Registry() {
  Engine* engine = Engine::CurrentOrNull();
  return engine ? engine->FindService<CanvasUpdateRegistry>() : nullptr;
}

void QueueControllersOn(CanvasUpdateRegistry& registry, const Transform* t) {
  for (Component* c : t->gameObject()->components())
    if (auto* b = ComponentAs<Behaviour>(c); b && ComponentAs<ILayoutController>(c)) registry.QueueLayout(b);
}

bool HasActiveGroup(const Transform* t) {
  for (Component* c : t->gameObject()->components())
    if (auto* group = ComponentAs<LayoutGroup>(c); group && group->isActiveAndEnabled()) return true;
  return false;
}

// A parent's size reaches the descendants stretched with it: their sizes
// are stale and their controllers queued (when there is a registry).
void MarkStretched(CanvasUpdateRegistry* registry, const Transform* t) {
  for (Transform* child : t->children())
    if (auto* rt = child->asRectTransform(); rt && rt->anchorMin() != rt->anchorMax()) {
      LayoutUtility::MarkStale(rt);
      if (registry) QueueControllersOn(*registry, rt);
      MarkStretched(registry, rt);
    }
}

}  // namespace

void LayoutRebuilder::Rebuild(const std::vector<Ref<Behaviour>>& controllers) {
  order_.clear();
  for (const Ref<Behaviour>& ref : controllers)
    if (Behaviour* b = ref.Get(); b && b->isActiveAndEnabled())
      if (auto* controller = dynamic_cast<ILayoutController*>(b))
        order_.push_back({b, controller, Depth(b), dynamic_cast<ILayoutSelfController*>(b) != nullptr});
  std::stable_sort(order_.begin(), order_.end(), [](const Entry& a, const Entry& b) {
    return a.depth != b.depth ? a.depth < b.depth : a.self && !b.self;
  });
  for (int axis = 0; axis < 2; ++axis)
    for (const Entry& e : order_)
      if (Behaviour* b = e.behaviour.Get(); b && b->isActiveAndEnabled()) {
        current_ = b;
        CallContained("layout", b, [&e, axis] { e.controller->SetLayout(axis); });
        current_ = nullptr;
        if (axis == 0) ++layoutCount_;
      }
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* rect) {
  if (!rect) return;
  std::vector<Ref<Behaviour>> controllers;
  for (Behaviour* b : rect->gameObject()->GetComponentsInChildren<Behaviour>()) controllers.emplace_back(b);
  LayoutRebuilder().Rebuild(controllers);
}

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rect) {
  CanvasUpdateRegistry* registry = Registry();
  for (Transform* t = rect; t; t = t->parent()) {
    if (const RectTransform* rt = t->asRectTransform()) LayoutUtility::MarkStale(rt);
    for (Component* c : t->gameObject()->components())
      if (auto* controller = ComponentAs<ILayoutController>(c)) {
        controller->SetLayoutDirty();
        if (registry) registry->QueueLayout(dynamic_cast<Behaviour*>(c));
      }
  }
}

void LayoutRebuilder::SetDirty(RectTransform* rect) {
  if (!rect) return;
  LayoutUtility::MarkStale(rect);
  CanvasUpdateRegistry* registry = Registry();
  if (registry) QueueControllersOn(*registry, rect);
  for (Transform* t = rect->parent(); t && HasActiveGroup(t); t = t->parent()) {
    // A group's sizes count its children's, so they are stale even when it
    // changed them itself (a wrapped text's height follows its width).
    if (const RectTransform* rt = t->asRectTransform()) LayoutUtility::MarkStale(rt);
    // A group's sizes come from its children's elements, not from the rects
    // it writes into them, so its own writes queue nothing from here up.
    if (const Behaviour* current = registry ? registry->layingOut() : nullptr; current && current->transform() == t)
      registry = nullptr;
    if (registry) QueueControllersOn(*registry, t);
  }
}

void LayoutRebuilder::SetSizeDirty(RectTransform* rect) {
  if (!rect) return;
  CanvasUpdateRegistry* registry = Registry();
  if (!rect->parent() && rect->gameObject()->GetComponent<Canvas>()) {
    LayoutUtility::MarkAllStale();
    if (registry) registry->QueueAllLayouts();
    return;
  }
  SetDirty(rect);
  MarkStretched(registry, rect);
}

}  // namespace engine
