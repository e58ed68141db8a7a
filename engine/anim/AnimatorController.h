#pragma once
// An animator controller: parameters and layers of states, as data. Loaded
// from a ".controller" file holding JSON (the format is in docs/TEMPLATES.md).
// Names are checked when the file loads, so a controller that loads has no
// dangling state or parameter names, every clip has a length and its curves
// keys within it.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/Math.h"
#include "engine/core/Message.h"

namespace engine {

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };

struct AnimatorControllerParameter {
  std::string name;
  int32_t nameHash = 0;
  AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
  float defaultFloat = 0;  // also an int's default
  bool defaultBool = false;
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
  int parameter = 0;  // index in the controller's parameters
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  float threshold = 0;
};

struct AnimatorStateTransition {
  int destinationState = 0;  // index in the layer's states
  bool hasExitTime = false;
  float exitTime = 1;  // normalized time of the source state
  float duration = 0;  // cross-fade, in seconds
  std::vector<AnimatorCondition> conditions;
};

// A method called by name on the object's components when the clip reaches
// `time` seconds.
struct AnimationEvent {
  float time = 0;
  std::string functionName;
  MessageArg argument;
};

// Keyed values of one property of the animator's object or of a descendant
// (a path of child names; empty for the object itself), straight between
// keys, held before the first key and after the last. A UI object's local
// position moves its anchored position with it.
struct AnimationCurve {
  enum class Property { LocalPosition, LocalEulerAngles };

  std::string path;
  Property property = Property::LocalPosition;
  std::vector<float> times;  // seconds into the clip, rising
  std::vector<Vector3> values;  // one per time

  Vector3 Evaluate(float time) const;
};

struct AnimatorState {
  std::string name;
  int32_t nameHash = 0;
  float length = 1;  // the clip's length in seconds, above 0
  bool loop = false;
  std::vector<AnimationEvent> events;  // in time order
  std::vector<AnimationCurve> curves;
  std::vector<AnimatorStateTransition> transitions;
};

struct AnimatorControllerLayer {
  std::string name;
  float defaultWeight = 1;
  int defaultState = 0;
  std::vector<AnimatorState> states;
};

class AnimatorController {
 public:
  // Resources "controller" (.controller).
  static const ResourceKind& Kind();
  // Throws std::runtime_error naming what is wrong.
  static std::shared_ptr<AnimatorController> Parse(std::string_view json);

  std::vector<AnimatorControllerParameter> parameters;
  std::vector<AnimatorControllerLayer> layers;

  // The parameter of that name's hash, else -1.
  int FindParameter(int32_t nameHash) const;
};

}  // namespace engine
