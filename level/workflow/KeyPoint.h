#pragma once
// The trigger kind level maps hold: on creation it connects the node tree
// below its object and registers in creation order; before the first frame
// it sets its tree up.
#include "level/workflow/Trigger.h"

namespace BehaviorWorkflow {

class KeyPoint : public Trigger {
 public:
  void Awake() override;
  void Start() override;

 private:
  // Below root's object, each child object with a node component joins the
  // tree (the first node component counts); others cut their subtree out.
  static void Connect(Node* root);
};

}  // namespace BehaviorWorkflow
