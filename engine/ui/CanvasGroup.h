#pragma once
// Settings shared by a whole UI subtree: its alpha, whether it reacts to
// input and whether it blocks pointer hits. Groups combine down the tree
// unless one ignores its parent groups; a disabled group has no effect.
#include "engine/core/Behaviour.h"
#include "engine/ui/ICanvasRaycastFilter.h"

namespace engine {

class CanvasGroup : public Behaviour, public ICanvasRaycastFilter {
 public:
  // In [0, 1].
  float alpha() const { return alpha_; }
  void SetAlpha(float alpha);
  bool interactable() const { return interactable_; }
  void SetInteractable(bool interactable) { interactable_ = interactable; }
  // When false, graphics below take no pointer hits (so what lies under
  // them gets the hit).
  bool blocksRaycasts() const { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool blocks) { blocksRaycasts_ = blocks; }
  bool ignoreParentGroups() const { return ignoreParentGroups_; }
  void SetIgnoreParentGroups(bool ignore) { ignoreParentGroups_ = ignore; }

  bool IsRaycastLocationValid(const Vector2& screenPoint, const Camera* eventCamera) const override;

  // False when an enabled group at or above the object (up to the first that
  // ignores its parents) is not interactable.
  static bool AllowsInteraction(const GameObject* object);

 private:
  float alpha_ = 1;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
  bool ignoreParentGroups_ = false;
};

}  // namespace engine
