/*
 * Moves each layer's playing state through time, calls the events it passes, follows transitions
 * and writes curve values to transforms. The layers hold only state indexes and times, while the
 * shared controller holds the states, so both must be replaced together. Play and CrossFade change
 * a layer at once; Advance later steps the layers and then applies their curves. An event receiver
 * may call back into the animator in the middle of a step, so the code after an event compares
 * epoch_ with its saved value before it touches the layers again.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationServer.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

using ParamType = AnimatorControllerParameterType;

int32_t Animator::StringToHash(std::string_view name) {
  uint32_t hash = 2166136261u;
  for (const char c : name) {
    // The cast keeps a byte above 127 from being sign-extended, which would change the hash on
    // platforms where char is signed.
    hash ^= static_cast<uint8_t>(c);
    hash *= 16777619u;
  }
  // Ids can be negative: the empty name gives -2128831035.
  return static_cast<int32_t>(hash);
}

void Animator::SetRuntimeAnimatorController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  // Tells a step in progress that its layer references and state indexes are no longer valid.
  ++epoch_;
  layers_.clear();
  parameters_.clear();
  // Without a controller there are no layers or parameters, so the range checks elsewhere turn
  // calls into no-ops.
  if (!controller_) return;
  for (const AnimatorControllerLayer& l : controller_->layers) {
    Layer layer;
    layer.current = {l.defaultState, 0, true};
    layer.weight = l.defaultWeight;
    layers_.push_back(layer);
  }
  for (const AnimatorControllerParameter& p : controller_->parameters)
    parameters_.push_back({p.defaultFloat, p.defaultBool});
}

void Animator::Awake() { AnimationServer::Current().Add(this); }

// A negative layer searches them all and the first match wins. A layer past the end gives an empty
// range (layer 5 of 2 runs from 5 to 1) and so returns false. The outputs are written only on
// success.
bool Animator::FindState(std::string_view name, int& layer, int& state) const {
  if (!controller_) return false;
  const int32_t hash = StringToHash(name);
  const int first = layer < 0 ? 0 : layer;
  const int last = layer < 0 ? layerCount() - 1 : std::min(layer, layerCount() - 1);
  for (int l = first; l <= last; ++l) {
    const std::vector<AnimatorState>& states = controller_->layers[static_cast<size_t>(l)].states;
    for (size_t s = 0; s < states.size(); ++s)
      if (states[s].nameHash == hash) {
        layer = l;
        state = static_cast<int>(s);
        return true;
      }
  }
  return false;
}

void Animator::Play(std::string_view stateName, int layer, std::optional<float> normalizedTime) {
  int state = -1;
  if (!FindState(stateName, layer, state)) {
    if (controller_) Log::Warning("animator of '{}' has no state '{}'", name(), stateName);
    return;
  }
  // Counts even when the state simply goes on, so a receiver that calls Play ends the event pass
  // it was called from.
  ++epoch_;
  Layer& l = layers_[static_cast<size_t>(layer)];
  l.next = {};
  // During a cross-fade the comparison is with the state being left: playing that one lets it go
  // on, while playing the fade's target restarts it. A normalized time of 0.5 in a 2 second state
  // starts at 1 second.
  if (normalizedTime || l.current.state != state)
    l.current = {state, normalizedTime.value_or(0.0f) * State(layer, state).length, true};
}

void Animator::CrossFade(std::string_view stateName, float duration, int layer) {
  int state = -1;
  if (!FindState(stateName, layer, state)) {
    if (controller_) Log::Warning("animator of '{}' has no state '{}'", name(), stateName);
    return;
  }
  ++epoch_;
  Layer& l = layers_[static_cast<size_t>(layer)];
  // With A fading to B, a fade to C first makes B current at the time it has reached, then fades
  // from B.
  if (l.next.state >= 0) {
    l.current = l.next;
    l.next = {};
  }
  StartFade(l, state, duration);
}

void Animator::StartFade(Layer& layer, int state, float duration) {
  // Written as a negation so that NaN, like zero and negative durations, switches at once.
  if (!(duration > 0)) {
    layer.current = {state, 0, true};
    layer.next = {};
    return;
  }
  layer.next = {state, 0, true};
  layer.fadeElapsed = 0;
  layer.fadeDuration = duration;
}

Animator::Parameter* Animator::FindParameter(int32_t id, ParamType type) {
  return const_cast<Parameter*>(std::as_const(*this).FindParameter(id, type));
}

// parameters_ runs parallel to the controller's list, so one index serves both. The type check
// keeps SetBool from setting a trigger, though both are stored in flag.
const Animator::Parameter* Animator::FindParameter(int32_t id, ParamType type) const {
  if (!controller_) return nullptr;
  const int index = controller_->FindParameter(id);
  if (index < 0 || controller_->parameters[static_cast<size_t>(index)].type != type) return nullptr;
  return &parameters_[static_cast<size_t>(index)];
}

void Animator::SetFloat(int32_t id, float value) {
  if (Parameter* p = FindParameter(id, ParamType::Float)) p->number = value;
}
float Animator::GetFloat(int32_t id) const {
  const Parameter* p = FindParameter(id, ParamType::Float);
  return p ? p->number : 0;
}
void Animator::SetInteger(int32_t id, int value) {
  // Stored as a float, so integers are exact only up to 16777216.
  if (Parameter* p = FindParameter(id, ParamType::Int)) p->number = static_cast<float>(value);
}
int Animator::GetInteger(int32_t id) const {
  const Parameter* p = FindParameter(id, ParamType::Int);
  return p ? static_cast<int>(p->number) : 0;
}
void Animator::SetBool(int32_t id, bool value) {
  if (Parameter* p = FindParameter(id, ParamType::Bool)) p->flag = value;
}
bool Animator::GetBool(int32_t id) const {
  const Parameter* p = FindParameter(id, ParamType::Bool);
  return p && p->flag;
}
void Animator::SetTrigger(int32_t id) {
  if (Parameter* p = FindParameter(id, ParamType::Trigger)) p->flag = true;
}
void Animator::ResetTrigger(int32_t id) {
  if (Parameter* p = FindParameter(id, ParamType::Trigger)) p->flag = false;
}

float Animator::GetLayerWeight(int layer) const {
  return layer >= 0 && layer < layerCount() ? layers_[static_cast<size_t>(layer)].weight : 0.0f;
}

void Animator::SetLayerWeight(int layer, float weight) {
  if (layer >= 0 && layer < layerCount()) layers_[static_cast<size_t>(layer)].weight = Clamp01(weight);
}

const AnimatorState& Animator::State(int layer, int state) const {
  return controller_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(state)];
}

AnimatorStateInfo Animator::Info(int layer, const Playing& playing) const {
  if (playing.state < 0) return {};
  const AnimatorState& s = State(layer, playing.state);
  // The normalized time is not wrapped: 5 seconds into a 2 second state reads 2.5.
  return {s.nameHash, playing.time / s.length, s.length, s.loop};
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  if (layer < 0 || layer >= layerCount()) return {};
  return Info(layer, layers_[static_cast<size_t>(layer)].current);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
  if (layer < 0 || layer >= layerCount()) return {};
  return Info(layer, layers_[static_cast<size_t>(layer)].next);
}

bool Animator::IsInTransition(int layer) const {
  return layer >= 0 && layer < layerCount() && layers_[static_cast<size_t>(layer)].next.state >= 0;
}

void Animator::Advance(float dt) {
  // A negative speed gives a step of 0, so time never runs backwards.
  const float step = std::max(0.0f, dt * speed);
  // The layer count is read again on each pass because a receiver may have replaced the
  // controller.
  for (int i = 0; i < layerCount(); ++i) AdvanceLayer(i, step);
  // Later layers overwrite earlier ones where their curves set the same property of the same
  // transform.
  for (int i = 0; i < layerCount() && alive(); ++i) {
    const Playing& current = layers_[static_cast<size_t>(i)].current;
    if (current.state >= 0) ApplyCurves(State(i, current.state), current.time);
  }
}

void Animator::ApplyCurves(const AnimatorState& state, float time) {
  if (state.curves.empty()) return;
  // At 5 seconds, a 2 second clip is sampled at 1 second if it loops and held at its end, 2
  // seconds, if not.
  const float clipTime = state.loop ? std::fmod(time, state.length) : std::min(time, state.length);
  for (const AnimationCurve& curve : state.curves) {
    // A missing target is skipped: the object may have lost that child.
    Transform* target = transform()->Find(curve.path);
    if (!target) continue;
    const Vector3 value = curve.Evaluate(clipTime);
    switch (curve.property) {
      case AnimationCurve::Property::LocalPosition: target->SetLocalPosition(value); break;
      case AnimationCurve::Property::LocalEulerAngles: target->SetLocalEulerAngles(value); break;
    }
  }
}

void Animator::AdvanceLayer(int index, float step) {
  const uint64_t epoch = epoch_;
  Layer& layer = layers_[static_cast<size_t>(index)];
  if (layer.current.state < 0) return;
  const float from = layer.current.time;
  layer.current.time += step;
  FireEvents(index, layer.current, from, layer.current.time);
  // Must come before any further use of layer, which dangles if the receiver set another
  // controller.
  if (epoch != epoch_) return;  // a receiver played something else; it starts next frame
  layer.current.fresh = false;
  if (layer.next.state >= 0) {
    const float nextFrom = layer.next.time;
    layer.next.time += step;
    FireEvents(index, layer.next, nextFrom, layer.next.time);
    if (epoch != epoch_) return;
    layer.next.fresh = false;
    layer.fadeElapsed += step;
    if (layer.fadeElapsed >= layer.fadeDuration) {
      // The target keeps the time it gained during the fade. Curves follow the current state
      // alone, so the pose changes to the target's here.
      layer.current = layer.next;
      layer.next = {};
    }
    // Also leaves in the step that completes a fade, so the new state's transitions are first
    // checked in the next one.
    return;
  }
  const AnimatorState& state = State(index, layer.current.state);
  for (const AnimatorStateTransition& t : state.transitions)
    if ((!t.hasExitTime || ExitTimePassed(state, t, from, layer.current.time)) && ConditionsHold(t)) {
      Take(layer, t);
      return;
    }
}

// Clip times repeat in every loop of a looping state; a state that does not
// loop has each event once.
void Animator::FireEvents(int layer, const Playing& playing, float from, float to) {
  const AnimatorState& state = State(layer, playing.state);
  if (!fireEvents || state.events.empty()) return;
  const uint64_t epoch = epoch_;
  // Counted in whole numbers: past 2^24 loops a float count stops rising. A
  // step that passes more loops than kMostLoopsPerStep (a speed set far past
  // any template's) fires the events of its last ones only, so it ends.
  const double lastLoops = state.loop ? std::floor(static_cast<double>(to) / state.length) : 0;
  const double firstLoops = state.loop ? std::floor(static_cast<double>(from) / state.length) : 0;
  // The negated test also stops NaN and infinity, which could not be converted to int64_t.
  if (!(lastLoops < 9e18)) return;  // past any time a game reaches
  const int64_t lastLoop = static_cast<int64_t>(lastLoops);
  const int64_t firstLoop = std::max(static_cast<int64_t>(firstLoops), lastLoop - kMostLoopsPerStep);
  // With a length of 2, a step from 1.5 to 4.5 visits loops 0 to 2. An event at 0.5 is skipped in
  // loop 0, then fires at 2.5 and 4.5.
  for (int64_t loop = firstLoop; loop <= lastLoop; ++loop)
    for (const AnimationEvent& e : state.events) {
      const float t = static_cast<float>(loop) * state.length + e.time;
      // Relies on the events being sorted by time; it ends this loop's events only.
      if (t > to) break;
      // An event exactly at the end of a step fires in that step and not again in the next, which
      // starts there. A fresh state has had no earlier step, so its start counts too.
      if (t < from || (t == from && !playing.fresh)) continue;
      gameObject()->SendMessage(e.functionName, e.argument);
      // The epoch is compared before state or playing is read again, since both may be gone.
      if (epoch != epoch_ || !alive()) return;
    }
}

bool Animator::ExitTimePassed(const AnimatorState& state, const AnimatorStateTransition& t, float from,
                              float to) const {
  const float now = to / state.length;
  // An exit time of 1 or more counts from the state's start and stays passed once reached.
  if (!state.loop || t.exitTime >= 1) return now >= t.exitTime;
  // Within every loop of a looping state.
  return std::floor(now - t.exitTime) > std::floor(from / state.length - t.exitTime);
}

// All conditions must hold; an empty list holds, which lets a transition depend on its exit time
// alone. A condition names its parameter by index, not by hash.
bool Animator::ConditionsHold(const AnimatorStateTransition& t) const {
  for (const AnimatorCondition& c : t.conditions) {
    const Parameter& p = parameters_[static_cast<size_t>(c.parameter)];
    bool holds = false;
    switch (c.mode) {
      case AnimatorConditionMode::If: holds = p.flag; break;
      case AnimatorConditionMode::IfNot: holds = !p.flag; break;
      case AnimatorConditionMode::Greater: holds = p.number > c.threshold; break;
      case AnimatorConditionMode::Less: holds = p.number < c.threshold; break;
      case AnimatorConditionMode::Equals: holds = p.number == c.threshold; break;
      case AnimatorConditionMode::NotEqual: holds = p.number != c.threshold; break;
    }
    if (!holds) return false;
  }
  return true;
}

// Clears just the triggers this transition names, so one set for another transition stays pending.
// The epoch is left alone, because AdvanceLayer returns right after this call.
void Animator::Take(Layer& layer, const AnimatorStateTransition& t) {
  for (const AnimatorCondition& c : t.conditions)
    if (controller_->parameters[static_cast<size_t>(c.parameter)].type == ParamType::Trigger)
      parameters_[static_cast<size_t>(c.parameter)].flag = false;
  StartFade(layer, t.destinationState, t.duration);
}

ENGINE_REGISTER_CLASS(Animator, Behaviour) {
  // Registered with its setter, because a new controller needs its layers and parameters rebuilt.
  c.Property("controller", &Animator::runtimeAnimatorController, &Animator::SetRuntimeAnimatorController);
  // A step goes through every loop it passes for the events in it.
  c.Field("speed", &Animator::speed, {0, 10, 1});
}

}  // namespace engine
