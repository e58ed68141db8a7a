/*
 * Checks how JSON values in a template become typed component fields. Apart from the enum table
 * test, the tests instantiate a template holding a FieldProbe, then compare its fields and the log
 * with what was written. Outcomes differ by fault: a value of the wrong kind, or a vector
 * component beyond a float, costs an error and leaves the field alone; a plain number out of range
 * is held to its bound with a warning; an unknown field is skipped with a warning. Refused values
 * go through one helper that gives each its own template and a cleared log.
 */
#include "engine/core/FieldTraits.h"

#include "AssetsFixture.h"
#include "TestComponents.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/GameObject.h"

namespace engine {
namespace {

// Adds the helper for refused values and the counter that keeps their template paths apart.
class FieldTraitsTest : public AssetsTest {
 protected:
  // A probe made from a template that writes `value` in one field its reader
  // refuses: one error, naming the template, the field and `message`.
  const FieldProbe* Refused(const std::string& field, const std::string& value, const std::string& message) {
    // The cases of a table share one log, so it is cleared here to make the count of one error
    // below belong to this case alone.
    log_->Clear();
    // Loaded templates are cached by path. Reusing a path would bring back the first case's
    // template instead of the new one.
    const std::string path = "Cases/" + std::to_string(cases_++);
    // The value is pasted in as raw JSON, so a caller passing a text must include its quotes, as
    // in "\"red\"".
    GameObject* object = Make(path, R"({"name": "o", "components": [{"type": "FieldProbe", "fields": {")" + field +
                                        "\": " + value + "}}]}");
    // ASSERT macros can only be used in functions returning void, so the null check is written out
    // by hand below.
    EXPECT_TRUE(object);
    if (!object) return nullptr;
    EXPECT_EQ(Errors(), 1);
    EXPECT_TRUE(Logged(LogLevel::Error, "template '" + path + "', object '.', FieldProbe." + field));
    EXPECT_TRUE(Logged(LogLevel::Error, message));
    // The component outlives the refusal. Callers use it to check that the field kept its default.
    return object->GetComponent<FieldProbe>();
  }

 private:
  int cases_ = 0;
};

// Rotations pass through trigonometry or normalisation, so they are compared by the angle between
// them rather than by exact components.
bool Near(const Quaternion& a, const Quaternion& b) { return AngleBetween(a, b) < 0.01f; }

TEST_F(FieldTraitsTest, EveryFieldKindIsReadFromATemplate) {
  Write("Notes/hello.txt", "hi");
  Write("Prefabs/thing.json", R"({"name": "thing"})");
  GameObject* object = Make("Probe", R"({
    // Comments are allowed in templates.
    "name": "probe",
    "components": [{"type": "FieldProbe", "fields": {
      "count": 42, "small": 200, "speed": 2.5, "precise": 0.125, "flag": true, "label": "hello",
      "size": [1, 2], "offset": [1, 2, 3], "weights": [1, 2, 3, 4], "tint": "#FF000080",
      "turn": [0, 90, 0], "mode": "slow",
      "numbers": [1, 2, 3], "modes": ["fast", "any"], "names": ["a", "b"],
      "point": {"position": [1, 0, 0], "delay": 0.5, "mode": "fast"},
      "points": [{"delay": 1}, {"delay": 2, "mode": "slow"}],
      "wave": {"label": "w", "points": [{"delay": 3}], "marker": {"ref": "marker"}},
      "text": "Notes/hello", "prefab": "Prefabs/thing", "texts": ["Notes/hello", null]
    }}],
    "children": [{"name": "marker"}]
  })");
  ASSERT_TRUE(object);
  const FieldProbe* p = object->GetComponent<FieldProbe>();
  ASSERT_TRUE(p);
  EXPECT_EQ(p->count, 42);
  EXPECT_EQ(p->small, 200);
  EXPECT_FLOAT_EQ(p->speed, 2.5f);
  EXPECT_DOUBLE_EQ(p->precise, 0.125);
  EXPECT_TRUE(p->flag);
  EXPECT_EQ(p->label, "hello");
  EXPECT_EQ(p->size, Vector2(1, 2));
  EXPECT_EQ(p->offset, Vector3(1, 2, 3));
  EXPECT_EQ(p->weights, Vector4(1, 2, 3, 4));
  // The last pair, 80, is 128 in decimal, so alpha is 128/255, about 0.502 rather than exactly one
  // half.
  EXPECT_EQ(p->tint, Color(1, 0, 0, 128 / 255.0f));
  // Three numbers are read as Euler degrees; four would be a quaternion.
  EXPECT_TRUE(Near(p->turn, EulerToQuaternion({0, 90, 0})));
  EXPECT_EQ(p->mode, ProbeMode::slow);
  EXPECT_EQ(p->numbers, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(p->modes, (std::vector<ProbeMode>{ProbeMode::fast, ProbeMode::any}));
  EXPECT_EQ(p->names, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(p->point.position, Vector3(1, 0, 0));
  EXPECT_FLOAT_EQ(p->point.delay, 0.5f);
  EXPECT_EQ(p->point.mode, ProbeMode::fast);
  ASSERT_EQ(p->points.size(), 2u);
  EXPECT_FLOAT_EQ(p->points[1].delay, 2);
  EXPECT_EQ(p->points[1].mode, ProbeMode::slow);
  // The first list entry gives no mode, so that member keeps its default while the second entry's
  // is set.
  EXPECT_EQ(p->points[0].mode, ProbeMode::any);
  EXPECT_EQ(p->wave.label, "w");
  ASSERT_EQ(p->wave.points.size(), 1u);
  EXPECT_EQ(p->wave.marker.Get(), object->transform()->Find("marker")->gameObject());
  ASSERT_TRUE(p->text);
  EXPECT_EQ(p->text->text(), "hi");
  ASSERT_TRUE(p->prefab);
  EXPECT_EQ(p->prefab->root().name, "thing");
  ASSERT_EQ(p->texts.size(), 2u);
  // Both fields name the same path and so share one cached asset. The null after it keeps its
  // place in the list as an empty handle.
  EXPECT_EQ(p->texts[0], p->text);
  EXPECT_FALSE(p->texts[1]);
  EXPECT_EQ(Errors(), 0);
  EXPECT_EQ(Warnings(), 0);
}

TEST_F(FieldTraitsTest, AlternativeSpellingsOfVectorsRotationsAndColours) {
  // The four numbers of "turn" are a quaternion in x, y, z, w order. The sine and cosine of 45
  // degrees are both 0.7071068, which makes this a turn of 90 degrees about y.
  GameObject* object = Make("Probe", R"({"components": [{"type": "FieldProbe", "fields": {
      "tint": [0.5, 0.25, 1], "weights": "#00FF00", "turn": [0, 0.7071068, 0, 0.7071068], "count": 3.0}}]})");
  const FieldProbe* p = object->GetComponent<FieldProbe>();
  EXPECT_EQ(p->tint, Color(0.5f, 0.25f, 1, 1));
  // A four-component vector also takes a colour text: 00, FF, 00 become 0, 1, 0, and the missing
  // alpha becomes 1.
  EXPECT_EQ(p->weights, Vector4(0, 1, 0, 1));
  EXPECT_TRUE(Near(p->turn, EulerToQuaternion({0, 90, 0})));
  // 3.0 has no fractional part and is taken as an integer, whereas 1.5 is refused in the next
  // test.
  EXPECT_EQ(p->count, 3);
  EXPECT_EQ(Errors(), 0);
}

TEST_F(FieldTraitsTest, ValuesOfTheWrongKindAreReportedAndLeaveTheField) {
  struct Case {
    const char* field;
    const char* value;
    const char* message;
  };
  const Case cases[] = {
      {"count", "1.5", "not an integer"},
      {"count", "\"7\"", "expected a number"},
      {"speed", "true", "expected a number"},
      {"flag", "1", "expected true or false"},
      {"label", "5", "expected a text"},
      {"offset", "[1, 2]", "expected [x, y, z]"},
      {"tint", "\"#GG0000\"", "not a hexadecimal colour"},
      {"tint", "\"red\"", "expected a colour"},
      {"turn", "[0, 0, 0, 0]", "must not be zero"},
      {"mode", "\"medium\"", "unknown name 'medium' for ProbeMode (one of: any, fast, slow)"},
      {"modes", "[\"fast\", \"bogus\"]", "[1]: unknown name 'bogus'"},
      {"points", "[{\"delay\": \"x\"}]", "[0].delay: expected a number"},
      {"numbers", "5", "expected a list"},
      {"text", "3", "expected a text path"},
      {"wave", "{\"marker\": \"marker\"}", ".marker: expected {\"ref\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " = " + c.value);
    const FieldProbe* p = Refused(c.field, c.value, c.message);
    ASSERT_TRUE(p);
    // -1 is the field's default. Rounding 1.5 or parsing the text "7" would show up here.
    EXPECT_EQ(p->count, -1);
    EXPECT_EQ(p->small, 0);
    // A list is taken whole or not at all: "fast" is a good name, but the bad entry after it
    // leaves the list empty.
    EXPECT_TRUE(p->modes.empty());
    EXPECT_TRUE(p->points.empty());
    EXPECT_EQ(p->mode, ProbeMode::any);
  }
}

// Past its range, even past its type, a number takes the nearest bound and
// the warning names it; a member's warning also names the member.
TEST_F(FieldTraitsTest, NumbersOutsideTheirRangeAreHeldToItWithAWarning) {
  // -1e12 does not fit an int, nor 1e308 and 1e39 a float, so each must meet its bound before it
  // is narrowed to the field's type.
  GameObject* object = Make("Probe", R"({"name": "o", "components": [{"type": "FieldProbe", "fields": {
      "small": 300, "count": -1e12, "speed": 1e308, "point": {"delay": 1e39}}}]})");
  const FieldProbe* p = object->GetComponent<FieldProbe>();
  EXPECT_EQ(p->small, 255);
  EXPECT_EQ(p->count, -1000);
  EXPECT_EQ(p->speed, 1000);
  EXPECT_EQ(p->point.delay, 3600);
  EXPECT_EQ(Errors(), 0);
  EXPECT_EQ(Warnings(), 4);
  for (const char* message : {"FieldProbe.small: 300 is above the most sound value 255",
                              "FieldProbe.count: -1000000000000.0 is below the least sound value -1000",
                              "FieldProbe.speed: 1e+308 is above the most sound value 1000",
                              "FieldProbe.point: delay 1e+39 is above the most sound value 3600"})
    EXPECT_TRUE(Logged(LogLevel::Warning, std::string("template 'Probe', object '.', ") + message)) << message;
}

// A component too large for a float is refused and leaves the whole value as
// it was.
TEST_F(FieldTraitsTest, ComponentsBeyondAFloatAreRefusedAndLeaveTheField) {
  // The largest float is about 3.4e38, so 3.5e38 lies just beyond it. Messages count components
  // from one, and for "turn" the forms they list depend on whether three or four numbers were
  // given.
  const struct {
    const char* field;
    const char* value;
    const char* message;
  } cases[] = {
      {"size", "[1, 1e300]", "component 2 of [x, y] is 1e+300, beyond a float's range"},
      {"offset", "[1, 2, 3.5e38]", "component 3 of [x, y, z] is 3.5e+38"},
      {"offset", "[-1e39, 2, 3]", "component 1 of [x, y, z] is -1e+39"},
      {"weights", "[1, 2, 3, -1e308]", "component 4 of [x, y, z, w], [r, g, b] or \"#RRGGBB(AA)\" is -1e+308"},
      {"tint", "[1, 1e300, 1]", "component 2 of [x, y, z] or [x, y, z, w] is 1e+300"},
      {"turn", "[0, 1e39, 0]", "component 2 of [x, y, z] Euler degrees is 1e+39"},
      {"turn", "[0, 0, 1e300, 1]", "component 3 of [x, y, z] Euler degrees or [x, y, z, w] is 1e+300"},
      {"point", "{\"position\": [1e300, 0, 0], \"delay\": 1}", ".position: component 1 of [x, y, z] is 1e+300"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " = " + c.value);
    const FieldProbe* p = Refused(c.field, c.value, c.message);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->size, Vector2(0));
    EXPECT_EQ(p->offset, Vector3(0));
    EXPECT_EQ(p->weights, Vector4(0));
    EXPECT_EQ(p->tint, Color(0));
    // A rotation starts as the identity, not as zeros, so this default differs from the vectors
    // around it.
    EXPECT_EQ(p->turn, IdentityRotation());
    EXPECT_EQ(p->point.position, Vector3(0));
    // The last case also gives a valid delay of 1. It must not arrive either, since one bad member
    // refuses the whole struct.
    EXPECT_EQ(p->point.delay, 0);
  }
}

// Components as large as a float holds still name a rotation.
TEST_F(FieldTraitsTest, AQuaternionOfLargeComponentsIsNormalisedWithoutOverflow) {
  // Squaring 3e38 gives 9e76, far past a float, so a length computed in floats would be infinite.
  // Equal x and w come to 0.7071 each, a turn of 90 degrees about x.
  GameObject* object = Make("Probe", R"({"components": [{"type": "FieldProbe", "fields": {
      "turn": [3e38, 0, 0, 3e38]}}]})");
  EXPECT_TRUE(Near(object->GetComponent<FieldProbe>()->turn, EulerToQuaternion({90, 0, 0})));
  EXPECT_EQ(Errors(), 0);
}

TEST_F(FieldTraitsTest, UnknownFieldsAreWarnedOnceAndSkipped) {
  Write("Twice.json", R"({"components": [{"type": "FieldProbe", "fields": {
      "colour": 1, "count": 2, "point": {"delai": 1, "delay": 4}}}]})");
  for (int i = 0; i < 2; ++i) {
    GameObject* object = Instantiate("Twice");
    ASSERT_TRUE(object);
    EXPECT_EQ(object->GetComponent<FieldProbe>()->count, 2);
    EXPECT_FLOAT_EQ(object->GetComponent<FieldProbe>()->point.delay, 4);
  }
  // Two instances with two unknown names each still give two warnings, not four.
  EXPECT_EQ(Warnings(), 2);
  EXPECT_TRUE(Logged(LogLevel::Warning, "unknown field 'colour' of FieldProbe"));
  EXPECT_TRUE(Logged(LogLevel::Warning, "unknown field 'delai' of ProbePoint"));
  EXPECT_EQ(Errors(), 0);
}

TEST_F(FieldTraitsTest, EnumNamesReadBothWays) {
  const EnumTable<ProbeMode>& names = EnumNames<ProbeMode>();
  EXPECT_EQ(names.NameOf(ProbeMode::fast), "fast");
  ASSERT_TRUE(names.Find("slow"));
  EXPECT_EQ(*names.Find("slow"), ProbeMode::slow);
  // Names are matched with their case, and an unknown one gives an empty result to test before
  // dereferencing.
  EXPECT_FALSE(names.Find("Slow"));
}

}  // namespace
}  // namespace engine
