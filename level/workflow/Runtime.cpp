/*
 * Keeps one shared runtime that chains stage triggers in registration order and updates only the
 * active one.
 */
#include "level/workflow/Runtime.h"

#include <algorithm>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace BehaviorWorkflow {

engine::Ref<Runtime> Runtime::_instance;
const bool Runtime::kResetRegistered = engine::Engine::AddProcessReset([] { _instance = nullptr; });

Runtime* Runtime::instance() {
  if (Runtime* current = _instance.Get()) return current;
  auto* made = engine::GameObject::Create("__BehaviorWorkflowRuntime__")->AddComponent<Runtime>();
  _instance = made;
  return made;
}

void Runtime::Awake() {
  // The first runtime to wake takes the slot; a later one leaves it alone.
  if (!_instance) _instance = this;
}

void Runtime::OnDestroy() {
  // Only the holder empties the slot, so destroying a spare runtime keeps the current one.
  if (_instance.Get() == this) _instance = nullptr;
}

void Runtime::AddTrigger(Trigger* trigger) {
  // Without this test, adding the last trigger again would link its next to itself.
  if (std::find(mTriggers.begin(), mTriggers.end(), engine::Ref<Trigger>(trigger)) != mTriggers.end()) return;
  if (!mTriggers.empty())
    if (Trigger* last = mTriggers.back()) last->next = trigger;
  mTriggers.push_back(trigger);
}

Trigger* Runtime::mainTrigger() const { return mTriggers.empty() ? nullptr : mTriggers.front().Get(); }

void Runtime::Update() {
  if (Trigger* trigger = active) trigger->ProcessUpdate(engine::Time::deltaTime());
}

ENGINE_REGISTER_CLASS_AS(Runtime, engine::Behaviour, "BehaviorWorkflow.Runtime", BehaviorWorkflow_Runtime) {}

}  // namespace BehaviorWorkflow
