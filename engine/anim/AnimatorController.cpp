/*
 * Builds a controller from JSON text, with state and parameter names turned into hashes and
 * indices and each fault it finds reported by throwing. Parse reads all parameters before any
 * layer, since a condition is resolved against the parameters already stored in the controller.
 * The small readers at the top take an object, a key and a `where` text that ends up in the
 * message, so a caller passes down the place it is reading. A throw leaves the half-built
 * controller to be freed, so callers get a whole one or none. Evaluate and FindParameter then work
 * on the loaded data and lean on what the readers checked.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Json.h"
#include "engine/core/ValueRange.h"

namespace engine {
namespace {

using nlohmann::json;

[[noreturn]] void Fail(const std::string& message) { throw std::runtime_error(message); }

// Returns a reference into the document, or to one shared empty array when the key is absent,
// which is static so that the reference outlives the call. Callers can loop without testing for
// the key, and those that need an entry test for empty themselves.
const json& List(const json& object, const char* key, const std::string& where) {
  static const json kEmpty = json::array();
  if (!object.contains(key)) return kEmpty;
  const json& list = object[key];
  if (!list.is_array()) Fail(fmt::format("{}: '{}' must be a list", where, key));
  return list;
}

std::string Text(const json& object, const char* key, const std::string& where) {
  // The key is tested first because operator[] on a const json object must not be used with a
  // missing key. An absent, a non-string and an empty value all give the same message.
  if (!object.contains(key) || !object[key].is_string() || object[key].get<std::string>().empty())
    Fail(fmt::format("{}: '{}' must be a name", where, key));
  return object[key].get<std::string>();
}

// A number within its sound range, or the range's fallback when absent; a
// controller with a number outside is refused, like any other fault of it.
float Number(const json& object, const char* key, const ValueRange<float>& range, const std::string& where) {
  if (!object.contains(key)) return range.fallback;
  if (!object[key].is_number()) Fail(fmt::format("{}: '{}' must be a number", where, key));
  const double value = object[key].get<double>();
  // Checked before the cast, so a number too large for a float is refused here and never
  // converted. The test is written as a negation so that a NaN, which fails both comparisons,
  // would be refused as well.
  if (!(value >= range.least && value <= range.most))
    Fail(fmt::format("{}: '{}' is {}, outside {} to {}", where, key, value, range.least, range.most));
  return static_cast<float>(value);
}

// Parameter values, thresholds and event values: any a game would compare.
constexpr ValueRange<float> kAnyValue{-1e9f, 1e9f, 0};

bool Flag(const json& object, const char* key, const std::string& where) {
  if (!object.contains(key)) return false;
  if (!object[key].is_boolean()) Fail(fmt::format("{}: '{}' must be true or false", where, key));
  return object[key].get<bool>();
}

AnimatorControllerParameterType ParameterType(const std::string& name, const std::string& where) {
  if (name == "float") return AnimatorControllerParameterType::Float;
  if (name == "int") return AnimatorControllerParameterType::Int;
  if (name == "bool") return AnimatorControllerParameterType::Bool;
  if (name == "trigger") return AnimatorControllerParameterType::Trigger;
  Fail(fmt::format("{}: unknown parameter type '{}'", where, name));
}

AnimatorConditionMode ConditionMode(const std::string& name, AnimatorControllerParameterType type,
                                    const std::string& where) {
  using M = AnimatorConditionMode;
  // One row for each mode: its name in the file, its enum value and the parameter types it may
  // test.
  struct Entry {
    const char* name;
    M mode;
    bool fits[4];  // float, int, bool, trigger
  };
  static const Entry kModes[] = {
      {"if", M::If, {false, false, true, true}},          {"ifNot", M::IfNot, {false, false, true, false}},
      {"greater", M::Greater, {true, true, false, false}}, {"less", M::Less, {true, true, false, false}},
      {"equals", M::Equals, {false, true, false, false}},  {"notEqual", M::NotEqual, {false, true, false, false}},
  };
  for (const Entry& e : kModes)
    if (name == e.name) {
      // The type's enum value picks the column, so `fits` must keep the declaration order of
      // AnimatorControllerParameterType, and a new type needs a new column. For example "greater"
      // on a bool reads fits[2], which is false, and is refused.
      if (!e.fits[static_cast<int>(type)]) Fail(fmt::format("{}: '{}' does not fit the parameter's type", where, name));
      return e.mode;
    }
  Fail(fmt::format("{}: unknown condition mode '{}'", where, name));
}

// Takes the first match, which is the only one because ReadLayer refuses a second state of the
// same name. The layer must already hold all its states, or a valid name would be reported as
// missing.
int StateIndex(const AnimatorControllerLayer& layer, const std::string& name, const std::string& where) {
  for (size_t i = 0; i < layer.states.size(); ++i)
    if (layer.states[i].name == name) return static_cast<int>(i);
  Fail(fmt::format("{}: no state '{}' in layer '{}'", where, name, layer.name));
}

void ReadParameters(const json& root, AnimatorController& controller) {
  for (const json& p : List(root, "parameters", "parameters")) {
    if (!p.is_object()) Fail("parameters: each entry must be an object");
    AnimatorControllerParameter param;
    param.name = Text(p, "name", "parameter");
    const std::string where = fmt::format("parameter '{}'", param.name);
    param.nameHash = Animator::StringToHash(param.name);
    // Compared by hash, because conditions find their parameter by hash too; two different names
    // with one hash are therefore refused as well. The new parameter is not in the list yet, so it
    // cannot match itself.
    if (controller.FindParameter(param.nameHash) >= 0) Fail(where + ": named twice");
    param.type = ParameterType(Text(p, "type", where), where);
    // A trigger reads no default and keeps the false and 0 it was made with.
    if (param.type == AnimatorControllerParameterType::Bool)
      param.defaultBool = Flag(p, "default", where);
    else if (param.type != AnimatorControllerParameterType::Trigger)
      param.defaultFloat = Number(p, "default", kAnyValue, where);
    // An int's default lives in the float field and loses its fraction toward zero: 2.7 becomes 2
    // and -2.7 becomes -2.
    if (param.type == AnimatorControllerParameterType::Int) param.defaultFloat = std::trunc(param.defaultFloat);
    controller.parameters.push_back(std::move(param));
  }
}

AnimationEvent ReadEvent(const json& e, const AnimatorState& state, const std::string& where) {
  if (!e.is_object()) Fail(where + ": each event must be an object");
  AnimationEvent event;
  event.functionName = Text(e, "function", where + " event");
  // Uses the state's length as the upper limit, so the length must have been read before the
  // events.
  event.time = Number(e, "time", {0, state.length, 0}, where + " event");
  // When both keys are present "text" wins and "value" is not looked at; with neither, the
  // argument stays as constructed.
  if (e.contains("text")) {
    if (!e["text"].is_string()) Fail(where + ": an event's 'text' must be a text");
    event.argument = e["text"].get<std::string>();
  } else if (e.contains("value")) {
    event.argument = static_cast<double>(Number(e, "value", kAnyValue, where + " event"));
  }
  return event;
}

AnimationCurve::Property CurveProperty(const std::string& name, const std::string& where) {
  using P = AnimationCurve::Property;
  if (name == "localPosition") return P::LocalPosition;
  if (name == "localEulerAngles") return P::LocalEulerAngles;
  Fail(fmt::format("{}: unknown curve property '{}'", where, name));
}

// A key is [time, x, y, z].
AnimationCurve ReadCurve(const json& c, const AnimatorState& state, const std::string& where) {
  if (!c.is_object()) Fail(where + ": each curve must be an object");
  AnimationCurve curve;
  // Not read with Text, which would refuse an empty path, while here an empty or absent one stands
  // for the animator's own object.
  if (c.contains("path")) {
    if (!c["path"].is_string()) Fail(where + ": a curve's 'path' must be a text");
    curve.path = c["path"].get<std::string>();
  }
  curve.property = CurveProperty(Text(c, "property", where + " curve"), where);
  const std::string at = fmt::format("{} curve '{}'", where, curve.path);
  const json& keys = List(c, "keys", at);
  // Evaluate takes the first and last key without a test, so a curve must have at least one.
  if (keys.empty()) Fail(at + ": has no key");
  for (const json& k : keys) {
    // The size is fixed at 4 before the keys are indexed below, and the number test covers all
    // four entries.
    if (!k.is_array() || k.size() != 4 || !std::all_of(k.begin(), k.end(), [](const json& n) { return n.is_number(); }))
      Fail(at + ": each key must be 4 numbers, the time first");
    float key[4];
    for (size_t i = 0; i < 4; ++i) {
      const std::optional<float> number = FiniteFloat(k[i]);
      if (!number) Fail(at + ": key values must be finite");
      key[i] = *number;
    }
    const float time = key[0];
    if (!(time >= 0 && time <= state.length)) Fail(fmt::format("{}: a key at {} s lies outside the clip", at, time));
    // Strictly rising times keep the divisor in Evaluate above zero; two keys at 1 s would divide
    // by 0. The comparison is made on the floats, so two times that round to the same float are
    // refused too.
    if (!curve.times.empty() && !(time > curve.times.back())) Fail(at + ": key times must rise");
    const Vector3 value(key[1], key[2], key[3]);
    curve.times.push_back(time);
    curve.values.push_back(value);
  }
  return curve;
}

// States first, then their transitions, which may name any state of the layer.
void ReadLayer(const json& l, AnimatorController& controller) {
  if (!l.is_object()) Fail("layers: each entry must be an object");
  AnimatorControllerLayer layer;
  layer.name = Text(l, "name", "layer");
  const std::string where = fmt::format("layer '{}'", layer.name);
  layer.defaultWeight = Number(l, "weight", {0, 1, 1}, where);
  const json& states = List(l, "states", where);
  // With at least one state in every layer, index 0 is a valid default state further down.
  if (states.empty()) Fail(where + ": has no state");
  for (const json& s : states) {
    if (!s.is_object()) Fail(where + ": each state must be an object");
    AnimatorState state;
    state.name = Text(s, "name", where + " state");
    const std::string at = fmt::format("state '{}'", state.name);
    // Transitions and the default state refer to states by name, so a repeated name would be
    // ambiguous.
    for (const AnimatorState& other : layer.states)
      if (other.name == state.name) Fail(at + ": named twice in " + where);
    state.nameHash = Animator::StringToHash(state.name);
    // A clip of a hundredth of a second loops at most a few hundred times a frame.
    state.length = Number(s, "length", {0.01f, 3600, 1}, at);
    state.loop = Flag(s, "loop", at);
    // Both events and curves are checked against state.length, which is why they are read after
    // it.
    for (const json& e : List(s, "events", at)) state.events.push_back(ReadEvent(e, state, at));
    // A stable sort keeps events of equal time in file order: a at 0.5, b at 0.2 and c at 0.5
    // become b, a, c.
    std::stable_sort(state.events.begin(), state.events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    for (const json& c : List(s, "curves", at)) state.curves.push_back(ReadCurve(c, state, at));
    layer.states.push_back(std::move(state));
  }
  // The JSON list and layer.states run in parallel: the first loop either added a state for its
  // entry or threw, so index i means the same state in both.
  for (size_t i = 0; i < states.size(); ++i) {
    AnimatorState& state = layer.states[i];
    const std::string at = fmt::format("state '{}'", state.name);
    for (const json& t : List(states[i], "transitions", at)) {
      if (!t.is_object()) Fail(at + ": each transition must be an object");
      AnimatorStateTransition transition;
      // The destination may be a later state or the source state itself.
      transition.destinationState = StateIndex(layer, Text(t, "to", at + " transition"), at);
      // The key's presence alone decides, so an exit time of 0 still counts as one. Without the
      // key, the 1 read below is only a filler.
      transition.hasExitTime = t.contains("exitTime");
      // Counted in clip lengths and not limited to 1: 2.5 on a looping clip is halfway through its
      // third round.
      transition.exitTime = Number(t, "exitTime", {0, 10000, 1}, at);
      transition.duration = Number(t, "duration", {0, 3600, 0}, at);
      for (const json& c : List(t, "conditions", at)) {
        if (!c.is_object()) Fail(at + ": each condition must be an object");
        const std::string name = Text(c, "parameter", at + " condition");
        AnimatorCondition condition;
        // The condition keeps an index, not a name, so the controller's parameters must not be
        // reordered or removed after loading.
        condition.parameter = controller.FindParameter(Animator::StringToHash(name));
        if (condition.parameter < 0) Fail(fmt::format("{}: no parameter '{}'", at, name));
        // The index is known to be 0 or more here, so the cast cannot wrap. The type decides which
        // modes are allowed.
        const auto type = controller.parameters[static_cast<size_t>(condition.parameter)].type;
        condition.mode = ConditionMode(Text(c, "mode", at + " condition"), type, at);
        condition.threshold = Number(c, "threshold", kAnyValue, at);
        transition.conditions.push_back(condition);
      }
      // It would be taken again in every frame.
      if (!transition.hasExitTime && transition.conditions.empty())
        Fail(at + ": a transition needs an exit time or a condition");
      state.transitions.push_back(std::move(transition));
    }
  }
  // A name given here must exist in the layer; without the key the first state is used.
  layer.defaultState = l.contains("defaultState") ? StateIndex(layer, Text(l, "defaultState", where), where) : 0;
  controller.layers.push_back(std::move(layer));
}

}  // namespace

// The kind is built once, on the first call. Its loader turns the parsed controller into a pointer
// to const void, which still shares ownership and destroys the object as an AnimatorController.
// The loader does not use its first argument, so the messages thrown by Parse name the place
// inside the document only.
const ResourceKind& AnimatorController::Kind() {
  static const ResourceKind kind{
      "controller", {".controller"}, std::uint64_t{1} << 20, [](const std::string&, std::string bytes) {
        return std::shared_ptr<const void>(std::shared_ptr<const AnimatorController>(Parse(bytes)));
      }};
  return kind;
}

std::shared_ptr<AnimatorController> AnimatorController::Parse(std::string_view text) {
  // Exceptions are off and comments in the text are skipped. Bad syntax gives a discarded value,
  // which the next line turns into the same std::runtime_error as other faults.
  const json root = json::parse(text, nullptr, false, true);
  if (root.is_discarded() || !root.is_object()) Fail("not a JSON object");
  auto controller = std::make_shared<AnimatorController>();
  ReadParameters(root, *controller);
  const json& layers = List(root, "layers", "controller");
  if (layers.empty()) Fail("has no layer");
  for (const json& l : layers) ReadLayer(l, *controller);
  return controller;
}

// Scans for the first key later than `time` and blends from the key before it. With x 10 at 0 s
// and x 20 at 2 s, time 0.5 gives the fraction 0.25 and x 12.5. A time exactly on an inner key
// starts the next span at fraction 0, which is that key's value. Angles are blended as plain
// numbers, so 350 to 10 passes through 180.
Vector3 AnimationCurve::Evaluate(float time) const {
  if (time <= times.front()) return values.front();
  for (size_t i = 1; i < times.size(); ++i)
    if (time < times[i]) return glm::mix(values[i - 1], values[i], (time - times[i - 1]) / (times[i] - times[i - 1]));
  return values.back();
}

// A linear search; hashes are unique in a parsed controller, so the first match is the only one.
// ReadParameters relies on the -1 to detect repeated names.
int AnimatorController::FindParameter(int32_t nameHash) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].nameHash == nameHash) return static_cast<int>(i);
  return -1;
}

}  // namespace engine
