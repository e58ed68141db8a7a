/*
 * Keeps a component's enabled state in step with its OnEnable and OnDisable hooks, and hands its
 * timed calls and routines to the running engine. SetEnabled refreshes the cached activity first,
 * then calls a hook only if the component was last told otherwise. Timed calls and routines are
 * filed under the component's handle, by which the engine drops them when it destroys the
 * component.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scheduler.h"

namespace engine {

void Behaviour::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  RefreshActiveAndEnabled();
  ObjectTable::HierarchyChanged();
  // Until awoken_ is set, only the flags change and no hook runs.
  if (!awoken_ || !alive()) return;
  const bool shouldNotify = enabled_ && gameObject()->activeInHierarchy();
  if (shouldNotify && !enableNotified_) {
    // Set before the hook runs, so an OnEnable that calls SetEnabled(false) finds it true and gets
    // its OnDisable, nested inside.
    enableNotified_ = true;
    CallContained("OnEnable", this, [this] { OnEnable(); });
  } else if (!shouldNotify && enableNotified_) {
    enableNotified_ = false;
    CallContained("OnDisable", this, [this] { OnDisable(); });
  }
}

void Behaviour::RefreshActiveAndEnabled() { activeAndEnabled_ = enabled_ && gameObject()->activeInHierarchy(); }

void Behaviour::Invoke(const std::string& name, float delay, std::function<void()> fn) {
  Engine::Current().scheduler().Add(handle(), name, delay, 0, false, std::move(fn));
}

void Behaviour::InvokeRepeating(const std::string& name, float first, float period, std::function<void()> fn) {
  Engine::Current().scheduler().Add(handle(), name, first, period, true, std::move(fn));
}

void Behaviour::CancelInvoke(const std::string& name) { Engine::Current().scheduler().Cancel(handle(), name); }
void Behaviour::CancelInvoke() { Engine::Current().scheduler().CancelAll(handle()); }
bool Behaviour::IsInvoking(const std::string& name) const {
  return Engine::Current().scheduler().IsPending(handle(), name);
}

RoutineId Behaviour::StartCoroutine(Routine routine) {
  return Engine::Current().routines().Start(handle(), std::move(routine));
}
void Behaviour::StopCoroutine(RoutineId id) { Engine::Current().routines().Stop(id); }
void Behaviour::StopAllCoroutines() { Engine::Current().routines().StopAll(handle()); }

}  // namespace engine
