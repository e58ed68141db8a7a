/*
 * Runs the tree of script nodes: setup makes a node ready, entering makes it running, and an
 * update that returns true completes it. Pause, Resume and Clear go through the whole tree,
 * sub-nodes first, whatever the parent's state.
 */
#include "level/workflow/Node.h"

#include "engine/core/ClassRegistry.h"
#include "level/workflow/Dependency.h"

namespace BehaviorWorkflow {

void Node::ProcessSetup() {
  if (state_ == State::idle) {
    state_ = State::ready;
    OnSetup();
  }
  for (Node* sub : mSubNodes)
    if (sub) sub->ProcessSetup();
}

void Node::State2Enter(Node* node) {
  // A node with a preDependency is refused here and enters only from ProcessUpdate; the ready test
  // keeps a node from entering twice.
  if (!node || node->state_ != State::ready || node->preDependency) return;
  node->state_ = State::running;
  node->OnEnter();
}

void Node::ProcessEnter() {
  State2Enter(this);
  // When called from OnExit, this node is already completed, so only the sub-nodes enter.
  for (Node* sub : mSubNodes) State2Enter(sub);
}

void Node::ProcessUpdate(float deltaTime) {
  if (InterruptTest()) Clear();
  // Sub-nodes that OnExit enters are updated by the loop below in the same call.
  if (state_ == State::running && OnUpdate(deltaTime)) {
    state_ = State::completed;
    OnExit();
  }
  if (state_ == State::ready && preDependency && preDependency->IsAllChildrenCompleted()) {
    state_ = State::running;
    OnEnter();
  }
  for (Node* sub : mSubNodes)
    if (sub) sub->ProcessUpdate(deltaTime);
}

// Leaves this node's own state out; without sub-nodes the answer is true.
bool Node::IsAllChildrenCompleted() const {
  for (const Node* sub : mSubNodes) {
    if (!sub) continue;
    if (!IsFinal(sub->state_) || !sub->IsAllChildrenCompleted()) return false;
  }
  return true;
}

bool Node::InterruptTest() const {
  if (interrupts.empty()) return false;
  // An empty entry is skipped here, but in the other mode it keeps the answer false.
  if (interruptType == InterruptType::any) {
    for (const Dependency* d : interrupts)
      if (d && d->state() == State::completed) return true;
    return false;
  }
  for (const Dependency* d : interrupts)
    if (!d || d->state() != State::completed) return false;
  return true;
}

void Node::Clear() {
  for (Node* sub : mSubNodes)
    if (sub) sub->Clear();
  if (!IsFinal(state_)) {
    state_ = State::cleared;
    OnClear();
  }
}

void Node::Pause() {
  for (Node* sub : mSubNodes)
    if (sub) sub->Pause();
  if (state_ == State::running) {
    state_ = State::pause;
    OnPause();
  }
}

void Node::Resume() {
  for (Node* sub : mSubNodes)
    if (sub) sub->Resume();
  if (state_ == State::pause) {
    state_ = State::running;
    OnResume();
  }
}

ENGINE_REGISTER_CLASS_AS(Node, engine::Behaviour, "BehaviorWorkflow.Node", BehaviorWorkflow_Node) {
  c.Field("interrupts", &Node::interrupts);
  c.Field("interruptType", &Node::interruptType);
  c.Field("preDependency", &Node::preDependency);
}

}  // namespace BehaviorWorkflow
