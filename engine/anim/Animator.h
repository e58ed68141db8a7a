#pragma once
// Plays the states of an animator controller. Each layer has a current state
// and, during a cross-fade, the state it moves to; both advance on scaled
// time, times the animator's speed, once a frame in the animation step (9),
// and their clips' events call methods by name on this object's components
// (SendMessage) as the clip time passes them. After the step, the curves of
// each layer's current state set their properties to the clip's time.
//
// Play, CrossFade and the parameter setters act at once: a state played in
// Update is current for the rest of the frame and advances in that frame's
// animation step. Transitions are checked in the animation step after the
// states advanced, in the order the controller lists them; none is checked
// during a cross-fade. Naming a parameter the controller lacks (or one of
// another type) does nothing, as does any call without a controller.
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorStateInfo.h"
#include "engine/core/Behaviour.h"

namespace engine {

class Animator final : public Behaviour {
 public:
  // The id of a state or parameter name (32-bit FNV-1a).
  static int32_t StringToHash(std::string_view name);

  const std::shared_ptr<const AnimatorController>& runtimeAnimatorController() const { return controller_; }
  // Every layer starts again in its default state, every parameter at its default.
  void SetRuntimeAnimatorController(std::shared_ptr<const AnimatorController> controller);

  float speed = 1;  // 0 or below holds every state
  bool fireEvents = true;  // false: clips play without calling their events

  // Plays the state from normalizedTime, ending any cross-fade; without a
  // time, a state that already plays goes on where it is. Layer -1 is the
  // first layer that has the state. An unknown state is logged and ignored.
  void Play(std::string_view stateName, int layer = -1, std::optional<float> normalizedTime = std::nullopt);
  // Fades from the current state to the named one (from its start) over
  // `duration` seconds; 0 plays it at once. Fading to the current state
  // restarts it. A cross-fade already running first ends on its target.
  void CrossFade(std::string_view stateName, float duration, int layer = -1);

  void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
  void SetFloat(int32_t id, float value);
  float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
  float GetFloat(int32_t id) const;
  void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
  void SetInteger(int32_t id, int value);
  int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
  int GetInteger(int32_t id) const;
  void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
  void SetBool(int32_t id, bool value);
  bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
  bool GetBool(int32_t id) const;
  // A trigger stays set until a transition that needs it is taken.
  void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
  void SetTrigger(int32_t id);
  void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
  void ResetTrigger(int32_t id);

  int layerCount() const { return static_cast<int>(layers_.size()); }
  // 0 to 1; a layer the controller lacks reads 0 and ignores writes.
  float GetLayerWeight(int layer) const;
  void SetLayerWeight(int layer, float weight);

  // Empty (hash 0) for a layer the controller lacks.
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  // The cross-fade's target; empty while none runs.
  AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
  bool IsInTransition(int layer) const;

  void Awake() override;

  // The loops of a looping state whose events one step fires at most.
  static constexpr int64_t kMostLoopsPerStep = 1000;

 private:
  friend class AnimationServer;

  struct Playing {
    int state = -1;
    float time = 0;      // seconds since the state started
    bool fresh = false;  // no step yet: an event at time 0 is still due
  };
  struct Layer {
    Playing current;
    Playing next;  // state -1: no cross-fade
    float fadeElapsed = 0;
    float fadeDuration = 0;
    float weight = 1;
  };
  struct Parameter {
    float number = 0;  // floats and ints
    bool flag = false;  // bools and triggers
  };

  // One frame of dt seconds of scaled time.
  void Advance(float dt);
  void AdvanceLayer(int index, float step);
  // Calls the events of the state between two of its times; stops when a
  // receiver changed what the animator plays.
  void FireEvents(int layer, const Playing& playing, float from, float to);
  void ApplyCurves(const AnimatorState& state, float time);
  bool ExitTimePassed(const AnimatorState& state, const AnimatorStateTransition& t, float from, float to) const;
  bool ConditionsHold(const AnimatorStateTransition& t) const;
  void Take(Layer& layer, const AnimatorStateTransition& t);
  void StartFade(Layer& layer, int state, float duration);
  const AnimatorState& State(int layer, int state) const;
  // The layer that has the state (or -1) and the state's index there.
  bool FindState(std::string_view name, int& layer, int& state) const;
  Parameter* FindParameter(int32_t id, AnimatorControllerParameterType type);
  const Parameter* FindParameter(int32_t id, AnimatorControllerParameterType type) const;
  AnimatorStateInfo Info(int layer, const Playing& playing) const;

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<Layer> layers_;
  std::vector<Parameter> parameters_;
  uint64_t epoch_ = 0;  // counts changes of what plays, made from outside the step
};

}  // namespace engine
