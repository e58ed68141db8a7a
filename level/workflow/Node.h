#pragma once
// A node of the level script: a component on an object of the level map.
// Every node runs through six states; the runtime advances the active
// trigger's tree once a frame in a fixed order (see ProcessUpdate).
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/EnumTable.h"
#include "engine/core/Ref.h"

namespace BehaviorWorkflow {

// The longest time any field of a script may name (a wait, a spawn's delay,
// a line's duration): a day, so that every time is finite. Whether the
// script's steps can end in a level's time is the map check's question.
inline constexpr float kLongestSeconds = 86400;

class Dependency;

enum class State : int32_t { idle = 0, ready = 1, running = 2, pause = 3, completed = 4, cleared = 5 };

class Node : public engine::Behaviour {
 public:
  enum class InterruptType : int32_t { any = 0, all = 1 };

  // Authored: nodes whose completion clears this node.
  std::vector<engine::Ref<Dependency>> interrupts;
  InterruptType interruptType = InterruptType::any;
  // Authored: when set, this node enters once every sub-node of the
  // pre-dependency is final, instead of with its siblings.
  engine::Ref<Dependency> preDependency;

  State state() const { return state_; }
  void SetState(State state) { state_ = state; }
  int32_t sunNodeCount() const { return static_cast<int32_t>(mSubNodes.size()); }
  const std::vector<engine::Ref<Node>>& subNodes() const { return mSubNodes; }

  // idle -> ready over the subtree, pre-order.
  void ProcessSetup();
  // Enters a ready node that has no pre-dependency.
  static void State2Enter(Node* node);
  // Enters this node, then its direct sub-nodes.
  void ProcessEnter();
  // One frame of this subtree.
  void ProcessUpdate(float deltaTime);
  // Every node below this one is completed or cleared (true without any).
  bool IsAllChildrenCompleted() const;
  bool InterruptTest() const;
  // Subtree operations, sub-nodes first.
  void Clear();
  void Pause();
  void Resume();
  void AddNode(Node* node) { mSubNodes.push_back(node); }

 protected:
  virtual void OnSetup() = 0;
  virtual void OnEnter() = 0;
  // True when done.
  virtual bool OnUpdate(float deltaTime) = 0;
  virtual void OnPause() = 0;
  virtual void OnResume() = 0;
  virtual void OnExit() = 0;
  virtual void OnClear() = 0;

  std::vector<engine::Ref<Node>> mSubNodes;

 private:
  static bool IsFinal(State s) { return s == State::completed || s == State::cleared; }
  State state_ = State::idle;
};

ENGINE_REGISTER_ENUM(Node::InterruptType, {{"any", Node::InterruptType::any}, {"all", Node::InterruptType::all}})

}  // namespace BehaviorWorkflow
