#pragma once
// A component with lifecycle hooks, an enabled flag, delayed calls and routines.
#include <functional>
#include <string>
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {

class Collider;
struct Collision;

class Behaviour : public Component {
 public:
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled and on an object that is active in the hierarchy.
  bool isActiveAndEnabled() const { return activeAndEnabled_; }

  // Lifecycle hooks, in the order the engine calls them.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationFocus(bool /*focus*/) {}
  virtual void OnApplicationPause(bool /*pause*/) {}
  virtual void OnApplicationQuit() {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnTriggerEnter(Collider* /*other*/) {}
  virtual void OnTriggerExit(Collider* /*other*/) {}

  // Delayed and repeating calls on scaled time, keyed by this component and
  // the name. They fire whether or not the component is enabled and die
  // with it.
  void Invoke(const std::string& name, float delay, std::function<void()> fn);
  void InvokeRepeating(const std::string& name, float first, float period, std::function<void()> fn);
  void CancelInvoke(const std::string& name);
  void CancelInvoke();
  bool IsInvoking(const std::string& name) const;

  // Runs the routine to its first wait at once; it resumes in the frame's
  // timer pass and stops when this component is destroyed or its object
  // is deactivated.
  RoutineId StartCoroutine(Routine routine);
  void StopCoroutine(RoutineId id);
  void StopAllCoroutines();

  bool started() const { return started_; }

 protected:
  Behaviour() = default;

 private:
  friend class Engine;
  friend class GameObject;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enableNotified_ = false;  // OnEnable ran and OnDisable has not since
  bool started_ = false;
  bool destroyNotified_ = false;  // OnDestroy ran
  // Kept with enabled_ and the object's activity, so the frame's passes
  // need not reach the object for every behaviour.
  bool activeAndEnabled_ = true;
  void RefreshActiveAndEnabled();
};

namespace detail {
// Behaviour's own hook, reached through T, has Behaviour's member type; an
// override has its class's. A hook T cannot reach from here (redeclared
// protected or private) counts as overridden.
template <typename T>
concept KeepsFixedUpdate = std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()>;
template <typename T>
concept KeepsUpdate = std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>;
template <typename T>
concept KeepsLateUpdate = std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>;
}  // namespace detail

// The hooks T overrides (none for a component that is not a behaviour).
template <typename T>
constexpr uint8_t HooksOf() {
  if constexpr (!std::is_base_of_v<Behaviour, T>) {
    return 0;
  } else {
    uint8_t hooks = 0;
    if constexpr (!detail::KeepsFixedUpdate<T>) hooks |= kFixedUpdateHook;
    if constexpr (!detail::KeepsUpdate<T>) hooks |= kUpdateHook;
    if constexpr (!detail::KeepsLateUpdate<T>) hooks |= kLateUpdateHook;
    return hooks;
  }
}

}  // namespace engine
