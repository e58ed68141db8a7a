/*
 * Builds the node tree from the object hierarchy in Awake and sets it up in Start.
 */
#include "level/workflow/KeyPoint.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "level/workflow/Runtime.h"

namespace BehaviorWorkflow {

void KeyPoint::Awake() {
  Connect(this);
  // Registered after Connect, so the runtime gets a trigger whose tree is already joined.
  Runtime::instance()->AddTrigger(this);
}

void KeyPoint::Start() { ProcessSetup(); }

void KeyPoint::Connect(Node* root) {
  for (engine::Transform* child : root->transform()->children()) {
    Node* node = child->gameObject()->GetComponent<Node>();
    if (!node) continue;
    root->AddNode(node);
    Connect(node);
  }
}

ENGINE_REGISTER_CLASS_AS(KeyPoint, Trigger, "BehaviorWorkflow.KeyPoint", BehaviorWorkflow_KeyPoint) {}

}  // namespace BehaviorWorkflow
