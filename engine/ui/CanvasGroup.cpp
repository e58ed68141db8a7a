/*
 * Answers whether UI input may reach an object. The raycast filter speaks for its own group alone,
 * while AllowsInteraction climbs from the object through its ancestors and stops at the first
 * enabled group that refuses.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {

ENGINE_REGISTER_CLASS(CanvasGroup, Behaviour) {
  c.Property("alpha", &CanvasGroup::alpha, &CanvasGroup::SetAlpha, {0, 1, 1});
  c.Property("interactable", &CanvasGroup::interactable, &CanvasGroup::SetInteractable);
  c.Property("blocksRaycasts", &CanvasGroup::blocksRaycasts, &CanvasGroup::SetBlocksRaycasts);
  c.Property("ignoreParentGroups", &CanvasGroup::ignoreParentGroups, &CanvasGroup::SetIgnoreParentGroups);
}

void CanvasGroup::SetAlpha(float alpha) { alpha_ = Clamp01(alpha); }

bool CanvasGroup::IsRaycastLocationValid(const Vector2&, const Camera*) const { return blocksRaycasts_; }

bool CanvasGroup::AllowsInteraction(const GameObject* object) {
  for (const Transform* t = object ? object->transform() : nullptr; t; t = t->parent()) {
    bool stop = false;
    for (const CanvasGroup* g : t->gameObject()->GetComponents<CanvasGroup>()) {
      if (!g->enabled()) continue;
      if (!g->interactable_) return false;
      // Only noted here, so the other groups on this object are still checked whatever their
      // order; the climb ends after them.
      if (g->ignoreParentGroups_) stop = true;
    }
    if (stop) break;
  }
  // Also the answer for a null object or one without groups.
  return true;
}

}  // namespace engine
