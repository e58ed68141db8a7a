#pragma once
// Settings shared by a whole UI subtree: its alpha, whether it reacts to
// input and whether it blocks pointer hits. Groups multiply down the tree
// unless one ignores its parent groups.
#include "engine/core/Behaviour.h"

namespace engine {

class CanvasGroup : public Behaviour {
 public:
  // In [0, 1].
  float alpha() const { return alpha_; }
  void SetAlpha(float alpha);
  bool interactable() const { return interactable_; }
  void SetInteractable(bool interactable) { interactable_ = interactable; }
  bool blocksRaycasts() const { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool blocks) { blocksRaycasts_ = blocks; }
  bool ignoreParentGroups() const { return ignoreParentGroups_; }
  void SetIgnoreParentGroups(bool ignore) { ignoreParentGroups_ = ignore; }

 private:
  float alpha_ = 1;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
  bool ignoreParentGroups_ = false;
};

}  // namespace engine
