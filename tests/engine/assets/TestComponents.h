/*
 * Gives template tests data of many shapes: plain values, enumerations, nested structs, vectors,
 * assets and references. ProbePoint sits inside ProbeWave, and both sit inside FieldProbe, so one
 * component exercises nested data. RefHolder covers references to objects and components, singly
 * and in vectors, while HookProbe logs its lifecycle hooks.
 */
#pragma once
// Components, an enumeration and structs that templates in these tests name.
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Template.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Behaviour.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

namespace engine {

enum class ProbeMode { any, fast, slow };
// These strings are the names a mode is registered under, so a new enumerator needs its own pair
// here.
ENGINE_REGISTER_ENUM(ProbeMode, {{"any", ProbeMode::any}, {"fast", ProbeMode::fast}, {"slow", ProbeMode::slow}})

struct ProbePoint {
  Vector3 position{0, 0, 0};
  float delay = 0;
  ProbeMode mode = ProbeMode::any;
};
ENGINE_REGISTER_STRUCT(ProbePoint) {
  s.Field("position", &ProbePoint::position);
  s.Field("delay", &ProbePoint::delay, {0, 3600});
  s.Field("mode", &ProbePoint::mode);
}

struct ProbeWave {
  std::string label;
  std::vector<ProbePoint> points;
  // A reference held in a struct rather than directly in a component; FieldProbe reaches it
  // through wave.
  Ref<GameObject> marker;
};
ENGINE_REGISTER_STRUCT(ProbeWave) {
  s.Field("label", &ProbeWave::label);
  s.Field("points", &ProbeWave::points);
  s.Field("marker", &ProbeWave::marker);
}

// One field of every kind templates carry.
class FieldProbe : public Behaviour {
 public:
  // The -1 here and the "unset" in label differ from zero and empty, so a field left alone can be
  // told from one set to 0 or to an empty string.
  int count = -1;
  uint8_t small = 0;
  float speed = -1;
  double precise = 0;
  bool flag = false;
  std::string label = "unset";
  Vector2 size{0, 0};
  Vector3 offset{0, 0, 0};
  Vector4 weights{0, 0, 0, 0};
  Color tint{0, 0, 0, 0};
  Quaternion turn = IdentityRotation();
  ProbeMode mode = ProbeMode::any;
  std::vector<int> numbers;
  std::vector<ProbeMode> modes;
  std::vector<std::string> names;
  ProbePoint point;
  std::vector<ProbePoint> points;
  ProbeWave wave;
  std::shared_ptr<const TextAsset> text;
  std::shared_ptr<const Template> prefab;
  std::vector<std::shared_ptr<const TextAsset>> texts;
};

class BaseWidget : public Behaviour {};
// Deriving from BaseWidget lets references typed to the base, as in RefHolder, be tried with a
// more derived component.
class FancyWidget : public BaseWidget {};

class RefHolder : public Behaviour {
 public:
  Ref<GameObject> target;
  Ref<BaseWidget> widget;
  Ref<Transform> place;
  Ref<RectTransform> rect;
  std::vector<Ref<BaseWidget>> widgets;
  std::vector<Ref<GameObject>> objects;
};

// Records its hooks with its object's name and what it could reach in them.
class HookProbe : public Behaviour {
 public:
  static std::vector<std::string> events;
  Ref<HookProbe> peer;
  std::string find;  // an object to look up by name in Awake
  bool fail = false;

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDestroy() override;
};

}  // namespace engine
