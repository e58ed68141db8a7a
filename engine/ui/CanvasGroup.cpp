#include "engine/ui/CanvasGroup.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/Math.h"

namespace engine {

ENGINE_REGISTER_CLASS(CanvasGroup, Behaviour) {
  c.Property("alpha", &CanvasGroup::alpha, &CanvasGroup::SetAlpha);
  c.Property("interactable", &CanvasGroup::interactable, &CanvasGroup::SetInteractable);
  c.Property("blocksRaycasts", &CanvasGroup::blocksRaycasts, &CanvasGroup::SetBlocksRaycasts);
  c.Property("ignoreParentGroups", &CanvasGroup::ignoreParentGroups, &CanvasGroup::SetIgnoreParentGroups);
}

void CanvasGroup::SetAlpha(float alpha) { alpha_ = Clamp01(alpha); }

}  // namespace engine
