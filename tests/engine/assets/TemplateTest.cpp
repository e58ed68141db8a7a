/*
 * Checks the path from a template file to live objects. A file is parsed once into a cached
 * template, with nested templates merged in and their overrides applied; instantiating it builds
 * the objects, places them, resolves references and then runs the creation hooks. Broken parts are
 * reported and skipped where the rest can stand, while a file that cannot be parsed or grows too
 * large gives nothing. The fixtures write template files that several tests share, and events
 * recorded by HookProbe show the order of hooks.
 */
#include "engine/assets/Template.h"

#include "AssetsFixture.h"
#include "TestComponents.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/TemplateOrigin.h"
#include "engine/assets/TemplateValidation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {

using TemplateTest = AssetsTest;

// Finds an object by its slash-separated path below the given one, or gives null when no object
// has that path.
GameObject* Child(GameObject* object, std::string_view path) {
  Transform* t = object->transform()->Find(path);
  return t ? t->gameObject() : nullptr;
}

// Lists the direct children in sibling order, so comparisons check the order as well as the names.
std::vector<std::string> ChildNames(GameObject* object) {
  std::vector<std::string> names;
  for (Transform* child : object->transform()->children()) names.push_back(child->gameObject()->name());
  return names;
}

TEST_F(TemplateTest, ObjectsTakeTheirPropertiesPlacementAndOrder) {
  // The root has no "name", so it takes the last part of its path: "Props/Crate" gives "Crate".
  GameObject* root = Make("Props/Crate", R"({
    "tag": "Prop", "layer": 9, "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
    "components": [{"type": "BaseWidget"}, {"type": "FieldProbe"}],
    "children": [
      {"name": "panel", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0, 1],
       "anchoredPosition": [5, 6], "sizeDelta": [-10, -20]},
      {"name": "turned", "rotation": [0, 0.7071068, 0, 0.7071068], "active": false},
      {"name": "plainRect", "rect": true},
      {"name": "last"}
    ]})");
  ASSERT_TRUE(root);
  EXPECT_EQ(root->name(), "Crate");
  EXPECT_EQ(root->tag(), "Prop");
  EXPECT_EQ(root->layer(), 9);
  EXPECT_EQ(root->transform()->localPosition(), Vector3(1, 2, 3));
  EXPECT_LT(AngleBetween(root->transform()->localRotation(), EulerToQuaternion({0, 90, 0})), 0.01f);
  EXPECT_EQ(root->transform()->localScale(), Vector3(2));
  // The transform comes first, then the two listed components in their order, hence indices 1 and
  // 2 below.
  ASSERT_EQ(root->components().size(), 3u);
  EXPECT_TRUE(dynamic_cast<BaseWidget*>(root->components()[1]));
  EXPECT_TRUE(dynamic_cast<FieldProbe*>(root->components()[2]));
  EXPECT_FALSE(root->rectTransform());
  EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"panel", "turned", "plainRect", "last"}));

  RectTransform* panel = Child(root, "panel")->rectTransform();
  // The anchor and size keys alone are enough to give this object a RectTransform; only
  // "plainRect" asks for one with "rect".
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->anchorMin(), Vector2(0, 0));
  EXPECT_EQ(panel->anchorMax(), Vector2(1, 1));
  EXPECT_EQ(panel->pivot(), Vector2(0, 1));
  EXPECT_EQ(panel->anchoredPosition(), Vector2(5, 6));
  EXPECT_EQ(panel->sizeDelta(), Vector2(-10, -20));
  EXPECT_FALSE(Child(root, "turned")->activeSelf());
  EXPECT_LT(AngleBetween(Child(root, "turned")->transform()->localRotation(), EulerToQuaternion({0, 90, 0})), 0.01f);
  EXPECT_TRUE(Child(root, "plainRect")->rectTransform());
  EXPECT_EQ(Errors() + Warnings(), 0);
}

// A placement value too large for a float is refused with an error naming
// it; the object keeps its default placement.
TEST_F(TemplateTest, PlacementBeyondAFloatIsRefusedAndLeavesTheDefault) {
  const struct {
    const char* key;
    const char* value;
    const char* message;
  } cases[] = {
      {"position", "[0, 1e300, 0]", "position: component 2 of [x, y, z] is 1e+300, beyond a float's range"},
      {"position", "[-1e39, 0, 0]", "position: component 1 of [x, y, z] is -1e+39"},
      {"rotation", "[0, 0, -1e39]", "rotation: component 3 of [x, y, z] Euler degrees is -1e+39"},
      {"rotation", "[0, 0, 0, 1e300]", "rotation: component 4 of [x, y, z] Euler degrees or [x, y, z, w] is 1e+300"},
      {"scale", "[2, 2, 1e300]", "scale: component 3 of [x, y, z] is 1e+300"},
      {"anchorMin", "[-1e308, 0]", "anchorMin: component 1 of [x, y] is -1e+308"},
      {"anchoredPosition", "[5, 1e300]", "anchoredPosition: component 2 of [x, y] is 1e+300"},
      {"sizeDelta", "[1e39, 20]", "sizeDelta: component 1 of [x, y] is 1e+39"},
  };
  // The default anchors and size are taken from a live object, so the test does not repeat their
  // numbers.
  const RectTransform* plain = Make("Cases/plain", R"({"rect": true})")->rectTransform();
  ASSERT_TRUE(plain);
  int index = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + c.value);
    log_->Clear();
    // A path per case, because a template already loaded from a path would be served from the
    // cache.
    const std::string path = "Cases/" + std::to_string(index++);
    // Doubled braces stand for single ones in the format string, so the first case becomes
    // {"rect": true, "position": [0, 1e300, 0]}.
    GameObject* object = Make(path, fmt::format(R"({{"rect": true, "{}": {}}})", c.key, c.value));
    ASSERT_TRUE(object);
    EXPECT_EQ(Errors(), 1);
    EXPECT_TRUE(Logged(LogLevel::Error, "template '" + path + "', root object: " + c.message));
    const RectTransform* rect = object->rectTransform();
    ASSERT_TRUE(rect);
    EXPECT_EQ(rect->localPosition(), Vector3(0));
    EXPECT_EQ(rect->localRotation(), IdentityRotation());
    // In the scale case the two good components of 2 are dropped along with the bad one, leaving 1
    // on all axes.
    EXPECT_EQ(rect->localScale(), Vector3(1));
    EXPECT_EQ(rect->anchorMin(), plain->anchorMin());
    EXPECT_EQ(rect->anchoredPosition(), plain->anchoredPosition());
    EXPECT_EQ(rect->sizeDelta(), plain->sizeDelta());
  }
}

TEST_F(TemplateTest, PlacedUnderAParentWithItsLocalPlacementOrAtTheActiveSceneRoot) {
  Write("Thing.json", R"({"position": [1, 2, 3]})");
  GameObject* parent = GameObject::Create("parent");
  // The parent is moved so that local and world positions differ: 10 plus the template's 1 gives
  // the world x of 11 below.
  parent->transform()->SetPosition({10, 0, 0});
  GameObject* under = Instantiate("Thing", parent->transform());
  ASSERT_TRUE(under);
  EXPECT_EQ(under->transform()->parent(), parent->transform());
  EXPECT_EQ(under->transform()->localPosition(), Vector3(1, 2, 3));
  EXPECT_EQ(under->transform()->position(), Vector3(11, 2, 3));
  EXPECT_EQ(under->scene(), parent->scene());

  GameObject* loose = Instantiate("Thing");
  ASSERT_TRUE(loose);
  EXPECT_FALSE(loose->transform()->parent());
  const auto& roots = SceneManager::GetActiveScene()->rootObjects();
  EXPECT_NE(std::find(roots.begin(), roots.end(), loose), roots.end());
  // Both instances are called "Thing". The lookup gives the earlier one, even though it is not a
  // scene root.
  EXPECT_EQ(GameObject::Find("Thing"), under);  // found by name like any object
}

TEST_F(TemplateTest, ParsedTemplatesAreCachedAndEachInstanceIsItsOwnCopy) {
  Write("Pair.json", R"({"components": [{"type": "RefHolder", "fields": {"target": {"ref": "child"}}}],
                         "children": [{"name": "child"}]})");
  const auto parsed = Resources::Load<Template>("Pair");
  EXPECT_EQ(Resources::Load<Template>("Pair"), parsed);
  // An instance can be made from a parsed template or from its path; both use the same cached one
  // here.
  GameObject* a = Instantiate(*parsed);
  GameObject* b = Instantiate("Pair");
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  // Each reference must lead to the child of its own instance. A target resolved once and stored
  // in the template would make both point to the same object.
  EXPECT_EQ(a->GetComponent<RefHolder>()->target.Get(), Child(a, "child"));
  EXPECT_EQ(b->GetComponent<RefHolder>()->target.Get(), Child(b, "child"));
  a->SetName("renamed");
  // Renaming an instance must not reach the cached template, or later instances would take the new
  // name.
  EXPECT_EQ(parsed->root().name, "Pair");
}

// Provides a button template and a panel that nests it twice, once with changes and once plain, so
// that a change leaking from one use to the other would show.
class NestedTemplateTest : public AssetsTest {
 protected:
  void SetUp() override {
    AssetsTest::SetUp();
    Write("UI/Button.json", R"({
      "rect": true,
      "components": [{"type": "FieldProbe", "fields": {"label": "button", "count": 1}},
                     {"type": "RefHolder", "fields": {"target": {"ref": "label"}}}],
      "children": [{"name": "label", "components": [{"type": "FieldProbe", "fields": {"label": "label"}}]},
                   {"name": "icon"}]})");
    // The override's reference to "other" names a sibling that exists only in the panel, so it can
    // be resolved only from the panel's root and not from the button's.
    Write("UI/Panel.json", R"({
      "children": [
        {"template": "UI/Button", "name": "ok", "active": false, "anchoredPosition": [5, 6],
         "overrides": {
           ".": {"FieldProbe": {"count": 7}, "RefHolder": {"widget": {"ref": "other", "type": "BaseWidget"}}},
           "label": {"tag": "Caption", "FieldProbe": {"label": "OK"}}},
         "components": [{"type": "BaseWidget"}],
         "children": [{"name": "extra"}]},
        {"template": "UI/Button"},
        {"name": "other", "components": [{"type": "FancyWidget"}]}
      ]})");
  }
};

TEST_F(NestedTemplateTest, NestedTemplatesTakeTheirOverridesAndAdditions) {
  GameObject* panel = Instantiate("UI/Panel");
  ASSERT_TRUE(panel);
  // The second nesting gives no name and keeps the nested template's own, "Button".
  EXPECT_EQ(ChildNames(panel), (std::vector<std::string>{"ok", "Button", "other"}));
  GameObject* ok = Child(panel, "ok");
  EXPECT_FALSE(ok->activeSelf());
  ASSERT_TRUE(ok->rectTransform());
  EXPECT_EQ(ok->rectTransform()->anchoredPosition(), Vector2(5, 6));
  EXPECT_EQ(ok->GetComponent<FieldProbe>()->count, 7);
  EXPECT_EQ(ok->GetComponent<FieldProbe>()->label, "button");  // not overridden, kept
  EXPECT_EQ(Child(ok, "label")->tag(), "Caption");
  EXPECT_EQ(Child(ok, "label")->GetComponent<FieldProbe>()->label, "OK");
  // Children added where the template is nested come after those it already has.
  EXPECT_EQ(ChildNames(ok), (std::vector<std::string>{"label", "icon", "extra"}));
  EXPECT_TRUE(ok->GetComponent<BaseWidget>());

  // The nested template's references stay inside its instance; the
  // override's resolve from the template that wrote them.
  EXPECT_EQ(ok->GetComponent<RefHolder>()->target.Get(), Child(ok, "label"));
  // The reference asks for a BaseWidget and is satisfied by a FancyWidget, which derives from it.
  EXPECT_EQ(ok->GetComponent<RefHolder>()->widget.Get(), Child(panel, "other")->GetComponent<FancyWidget>());

  GameObject* plain = Child(panel, "Button");
  EXPECT_TRUE(plain->activeSelf());
  EXPECT_EQ(plain->GetComponent<FieldProbe>()->count, 1);
  EXPECT_EQ(Child(plain, "label")->GetComponent<FieldProbe>()->label, "label");
  EXPECT_EQ(plain->GetComponent<RefHolder>()->target.Get(), Child(plain, "label"));
  EXPECT_EQ(Errors() + Warnings(), 0);
}

TEST_F(NestedTemplateTest, OverridesReachThroughSeveralLevelsAndVariantsNestAtTheRoot) {
  // The path "ok/label" passes through the panel into the button nested there, where the panel has
  // already applied an override of its own.
  Write("UI/Dialog.json", R"({"children": [{"template": "UI/Panel", "name": "body",
      "overrides": {"ok/label": {"FieldProbe": {"count": 9}}, "Button": {"name": "cancel"}}}]})");
  Write("UI/BigButton.json", R"({"template": "UI/Button", "name": "big", "scale": [2, 2, 2],
      "overrides": {"icon": {"active": false}}})");
  GameObject* dialog = Instantiate("UI/Dialog");
  ASSERT_TRUE(dialog);
  EXPECT_EQ(Child(dialog, "body/ok/label")->GetComponent<FieldProbe>()->count, 9);
  // The two overrides merge field by field: the dialog sets the count, and the text set by the
  // panel stays.
  EXPECT_EQ(Child(dialog, "body/ok/label")->GetComponent<FieldProbe>()->label, "OK");
  // The override found this object under its old name, "Button", and then renamed it.
  EXPECT_TRUE(Child(dialog, "body/cancel"));
  // Each object knows the template it is the root of: a nested one its own, a variant itself.
  EXPECT_EQ(engine::TemplatePathOf(dialog), "UI/Dialog");
  EXPECT_EQ(engine::TemplatePathOf(Child(dialog, "body")), "UI/Panel");
  EXPECT_EQ(engine::TemplatePathOf(Child(dialog, "body/cancel")), "UI/Button");
  // The label is an inner object of its template and not a root, so it has no path.
  EXPECT_EQ(engine::TemplatePathOf(Child(dialog, "body/ok/label")), "");

  // Here the file's own root nests another template, so the result is one object carrying the
  // changes of both and not a parent with a child.
  GameObject* big = Instantiate("UI/BigButton");
  ASSERT_TRUE(big);
  EXPECT_EQ(big->name(), "big");
  EXPECT_EQ(engine::TemplatePathOf(big), "UI/BigButton");
  EXPECT_EQ(big->transform()->localScale(), Vector3(2));
  EXPECT_FALSE(Child(big, "icon")->activeSelf());
  // The reference was written in the nested template, and it follows the label into this instance.
  EXPECT_EQ(big->GetComponent<RefHolder>()->target.Get(), Child(big, "label"));
  // The nested template itself is untouched by its users' overrides.
  GameObject* button = Instantiate("UI/Button");
  EXPECT_EQ(button->name(), "Button");
  EXPECT_TRUE(Child(button, "icon")->activeSelf());
  EXPECT_EQ(Errors() + Warnings(), 0);
}

TEST_F(NestedTemplateTest, BrokenOverridesAreReportedAndSkipped) {
  Write("UI/Broken.json", R"({"children": [{"template": "UI/Button", "overrides": {
      "nothing": {"active": false}, "label": {"BaseWidget": {}}, "icon": {"Nonsense": 1}}},
      {"template": "UI/Missing", "name": "gone"}]})");
  GameObject* broken = Instantiate("UI/Broken");
  ASSERT_TRUE(broken);
  // The button survives its three bad overrides, while the child whose template is missing is left
  // out altogether.
  EXPECT_EQ(ChildNames(broken), std::vector<std::string>{"Button"});
  EXPECT_TRUE(Logged(LogLevel::Error, "override path 'nothing' names no object of 'UI/Button'"));
  EXPECT_TRUE(Logged(LogLevel::Error, "override of 'BaseWidget': the object has no such component"));
  EXPECT_TRUE(Logged(LogLevel::Error, "'Nonsense' is neither an object property nor a component type"));
  // The missing file is reported once by the load and once more, on the next line, by the template
  // that nests it.
  EXPECT_TRUE(Logged(LogLevel::Error, "missing template 'UI/Missing'"));
  EXPECT_TRUE(Logged(LogLevel::Error, "nested template 'UI/Missing' is missing or broken"));
}

TEST_F(TemplateTest, ATemplateNestingItselfIsRefused) {
  Write("Loop/A.json", R"({"children": [{"template": "Loop/B"}]})");
  Write("Loop/B.json", R"({"children": [{"template": "Loop/A"}]})");
  GameObject* a = Instantiate("Loop/A");
  ASSERT_TRUE(a);
  EXPECT_TRUE(Logged(LogLevel::Error, "template 'Loop/A' loads itself"));
  // Loading A loads B, which asks for A while A is still being read. That inner request is
  // refused, so A itself succeeds with B as its child, and B is left without one.
  EXPECT_EQ(ChildNames(a), std::vector<std::string>{"B"});
  EXPECT_TRUE(Child(a, "B")->transform()->children().empty());
}

// Templates that each nest the one below ten times multiply by ten a step:
// the first that grows past what a template may hold is refused whole,
// named with what it grew past; the step below it loads, and so does a
// template nesting the refused one, without it.
TEST_F(TemplateTest, ATemplateGrowingPastItsBoundThroughNestingIsRefused) {
  // Eleven components grow to 110, 1100 and then 11000 at step 3, which is past 10000. Ten would
  // reach exactly 10000 there and not exceed it.
  std::string elevenComponents = R"({"components": [)";
  for (int i = 0; i < 11; ++i) elevenComponents += std::string(i ? ", " : "") + R"({"type": "BaseWidget"})";
  elevenComponents += "]}";
  // Objects grow as 1, 11, 111, 1111, 11111, because each step adds its own root, so step 4 is the
  // first past 10000. Field text grows as 1, 10, then 100 million characters, so step 2 is the
  // first past 16777216.
  const struct {
    const char* folder;
    std::string bottom;
    int refusedStep;
    const char* past;
  } cases[] = {
      {"Objects", "{}", 4, "10000 objects"},
      {"Components", elevenComponents, 3, "10000 components"},
      {"Fields", R"({"components": [{"type": "FieldProbe", "fields": {"label": ")" + std::string(1'000'000, 'x') +
                     R"("}}]})",
       2, "16777216 characters of field values"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    log_->Clear();
    Write(fmt::format("{}/T0.json", c.folder), c.bottom);
    // Goes one step beyond the refused one, to have a template that nests it.
    for (int step = 1; step <= c.refusedStep + 1; ++step) {
      std::string children;
      for (int i = 0; i < 10; ++i)
        children += fmt::format(R"({}{{"name": "c{}", "template": "{}/T{}"}})", i ? ", " : "", i, c.folder, step - 1);
      Write(fmt::format("{}/T{}.json", c.folder, step), R"({"children": [)" + children + "]}");
    }
    // The last step within the bound is loaded first, while the log is still empty, so the check
    // for no errors covers it and those below it.
    const auto below = Resources::Load<Template>(fmt::format("{}/T{}", c.folder, c.refusedStep - 1));
    ASSERT_TRUE(below);
    EXPECT_EQ(Errors(), 0);
    EXPECT_FALSE(Resources::Load<Template>(fmt::format("{}/T{}", c.folder, c.refusedStep)));
    EXPECT_TRUE(Logged(LogLevel::Error,
                       fmt::format("template '{}/T{}' is refused: with '{}/T{}' nested it grows past the {} a "
                                   "template may hold",
                                   c.folder, c.refusedStep, c.folder, c.refusedStep - 1, c.past)));
    const auto above = Resources::Load<Template>(fmt::format("{}/T{}", c.folder, c.refusedStep + 1));
    ASSERT_TRUE(above);
    // The single node is the template's own root.
    EXPECT_EQ(above->nodes().size(), 1u);  // each nesting skipped
    EXPECT_TRUE(Logged(LogLevel::Error, fmt::format("nested template '{}/T{}' is missing or broken; skipped",
                                                    c.folder, c.refusedStep)));
  }
}

// Provides one template with references by path, by path and type, and to a name that two siblings
// share.
class ReferenceTest : public AssetsTest {
 protected:
  void SetUp() override {
    AssetsTest::SetUp();
    Write("Refs.json", R"({
      "components": [{"type": "BaseWidget"}, {"type": "RefHolder", "fields": {
        "target": {"ref": "a/b"},
        "widget": {"ref": "dup", "type": "BaseWidget"},
        "place": {"ref": "a", "type": "Transform"},
        "rect": {"ref": "ui", "type": "RectTransform"},
        "widgets": [{"ref": "dup"}, {"ref": "."}, null, {"ref": "dup", "type": "FancyWidget"}],
        "objects": [{"ref": ""}, {"ref": "a/b"}]}}],
      "children": [
        {"name": "a", "children": [{"name": "b"}]},
        {"name": "dup", "components": [{"type": "BaseWidget"}, {"type": "FancyWidget"}]},
        {"name": "dup", "components": [{"type": "FancyWidget"}]},
        {"name": "ui", "rect": true}]})");
  }
};

TEST_F(ReferenceTest, ReferencesResolveByPathAndTypeToTheFirstMatch) {
  GameObject* root = Instantiate("Refs");
  ASSERT_TRUE(root);
  const RefHolder* h = root->GetComponent<RefHolder>();
  // The children are a, dup, dup, ui, so index 1 is the first of the two called "dup".
  GameObject* firstDup = root->transform()->GetChild(1)->gameObject();
  EXPECT_EQ(h->target.Get(), Child(root, "a/b"));
  // The first component that is a BaseWidget, on the first "dup" in sibling order.
  EXPECT_EQ(h->widget.Get(), firstDup->components()[1]);
  EXPECT_EQ(h->place.Get(), Child(root, "a")->transform());
  EXPECT_EQ(h->rect.Get(), Child(root, "ui")->rectTransform());
  ASSERT_EQ(h->widgets.size(), 4u);
  // Without a "type" the reference looks for the class the field holds, here BaseWidget. Index 0
  // is the transform, so the first listed widget is at 1.
  EXPECT_EQ(h->widgets[0].Get(), firstDup->components()[1]);
  // "." names the root of the template, and so does the empty path in "objects" below.
  EXPECT_EQ(h->widgets[1].Get(), root->GetComponent<BaseWidget>());
  // A null entry stays in the list as an empty reference, so the entries after it keep their
  // index.
  EXPECT_FALSE(h->widgets[2]);
  EXPECT_EQ(h->widgets[3].Get(), firstDup->GetComponent<FancyWidget>());  // a subclass named by type
  ASSERT_EQ(h->objects.size(), 2u);
  EXPECT_EQ(h->objects[0].Get(), root);
  EXPECT_EQ(h->objects[1].Get(), Child(root, "a/b"));
  EXPECT_EQ(Errors(), 0);
}

TEST_F(ReferenceTest, ValidationWarnsOfPathsThatAreNotUnique) {
  const auto issues = ValidateTemplate(*Resources::Load<Template>("Refs"));
  // The uses are "widget" and the first and last entries of "widgets". Instantiating takes the
  // first match without an error, so the ambiguity is left to validation to report.
  ASSERT_EQ(issues.size(), 3u);  // each use of "dup"
  for (const TemplateIssue& issue : issues) {
    EXPECT_EQ(issue.level, LogLevel::Warning);
    EXPECT_NE(issue.message.find("reference 'dup' is not unique"), std::string::npos) << issue.message;
    EXPECT_NE(issue.message.find("template 'Refs', object '.', RefHolder"), std::string::npos) << issue.message;
  }
}

TEST_F(TemplateTest, BrokenReferencesAreReportedByTheReadAndByValidation) {
  // Of the five references four are broken, each in its own way: no such object, an object without
  // that component, an unknown component type, and a path that climbs out of the template. The
  // second entry of "widgets" is sound.
  Write("BadRefs.json", R"({
    "components": [{"type": "RefHolder", "fields": {
      "target": {"ref": "nowhere"},
      "widget": {"ref": "a", "type": "FancyWidget"},
      "widgets": [{"ref": "a", "type": "Gadget"}, {"ref": "a"}],
      "place": {"ref": "../up", "type": "Transform"}}}],
    "children": [{"name": "a", "components": [{"type": "BaseWidget"}]}]})");
  GameObject* root = Instantiate("BadRefs");
  ASSERT_TRUE(root);
  const RefHolder* h = root->GetComponent<RefHolder>();
  EXPECT_FALSE(h->target);
  // Object "a" has a BaseWidget, but that does not satisfy a request for the derived FancyWidget.
  EXPECT_FALSE(h->widget);
  EXPECT_FALSE(h->place);
  // The broken entry keeps its slot as an empty reference, so the good one stays at index 1.
  ASSERT_EQ(h->widgets.size(), 2u);
  EXPECT_FALSE(h->widgets[0]);
  EXPECT_TRUE(h->widgets[1]);
  EXPECT_TRUE(Logged(LogLevel::Error, "RefHolder.target: no object at path 'nowhere'"));
  EXPECT_TRUE(Logged(LogLevel::Error, "RefHolder.widget: object 'a' has no FancyWidget component"));
  EXPECT_TRUE(Logged(LogLevel::Error, "unknown component type 'Gadget'"));
  EXPECT_TRUE(Logged(LogLevel::Error, "no object at path '../up'"));

  const auto issues = ValidateTemplate(*Resources::Load<Template>("BadRefs"));
  // One issue for each broken reference, matching what instantiating reported.
  ASSERT_EQ(issues.size(), 4u);
  for (const TemplateIssue& issue : issues) EXPECT_EQ(issue.level, LogLevel::Error) << issue.message;
}

TEST_F(TemplateTest, CreationHooksRunInPreOrderOncePlacedWithEveryReference) {
  // Paths count from the template's root and not from the object holding the reference: "z" on x
  // names its sibling, and "." on z names r.
  Write("Hooks.json", R"({"name": "r",
    "components": [{"type": "HookProbe", "fields": {"peer": {"ref": "x/y"}}}],
    "children": [
      {"name": "x", "components": [{"type": "HookProbe", "fields": {"peer": {"ref": "z"}}}],
       "children": [{"name": "y", "components": [{"type": "HookProbe", "fields": {"fail": true}}]}]},
      {"name": "z", "components": [{"type": "HookProbe", "fields": {"peer": {"ref": "."}}}]}]})");
  GameObject* root = Instantiate("Hooks");
  ASSERT_TRUE(root);
  // Each object wakes and is enabled before the next, parents before children. The root already
  // sees y, and x sees z, before those have woken, so references are filled in before the first
  // hook runs.
  EXPECT_EQ(HookProbe::events, (std::vector<std::string>{"Awake r peer=y", "OnEnable r", "Awake x peer=z", "OnEnable x",
                                                         "Awake y", "OnEnable y", "Awake z peer=r", "OnEnable z"}));
  // The throwing hook was contained; its component is still there.
  EXPECT_TRUE(Logged(LogLevel::Error, "probe failed on purpose"));
  EXPECT_TRUE(Child(root, "x/y")->GetComponent<HookProbe>());
  HookProbe::events.clear();
  engine().Step(1.0f / 64);
  // Start waits for the first frame. The object whose hook threw still takes its turn.
  EXPECT_EQ(HookProbe::events, (std::vector<std::string>{"Start r", "Start x", "Start y", "Start z"}));
}

TEST_F(TemplateTest, InactiveObjectsAndDisabledComponentsWakeWithoutEnabling) {
  // Covers two ways of not being enabled: a disabled component on an active object, and an enabled
  // component below an inactive parent.
  Write("Sleepy.json", R"({"name": "root", "components": [{"type": "HookProbe", "fields": {"enabled": false}}],
    "children": [{"name": "off", "active": false,
                  "children": [{"name": "below", "components": [{"type": "HookProbe"}]}]}]})");
  GameObject* root = Instantiate("Sleepy");
  ASSERT_TRUE(root);
  EXPECT_EQ(HookProbe::events, (std::vector<std::string>{"Awake root", "Awake below"}));
  EXPECT_FALSE(root->GetComponent<HookProbe>()->enabled());
  engine().Step(1.0f / 64);
  EXPECT_EQ(HookProbe::events.size(), 2u);  // nothing starts
  HookProbe::events.clear();
  Child(root, "off")->SetActive(true);
  // Activating the parent enables the component at once, but its Start waits for the next frame.
  // The events are not cleared in between, so the later list holds both.
  EXPECT_EQ(HookProbe::events, std::vector<std::string>{"OnEnable below"});
  engine().Step(1.0f / 64);
  EXPECT_EQ(HookProbe::events, (std::vector<std::string>{"OnEnable below", "Start below"}));

  // Under an inactive parent the whole instance wakes but does not enable.
  HookProbe::events.clear();
  GameObject* hidden = GameObject::Create("hidden");
  hidden->SetActive(false);
  Write("Awake.json", R"({"name": "w", "components": [{"type": "HookProbe"}]})");
  // The template itself is active; only the parent it is placed under holds it back.
  ASSERT_TRUE(Instantiate("Awake", hidden->transform()));
  EXPECT_EQ(HookProbe::events, std::vector<std::string>{"Awake w"});
}

TEST_F(TemplateTest, BrokenTemplatesAreReportedWithTheirFile) {
  // The comma before the closing brace makes this invalid JSON, so no object is made.
  Write("Bad/Syntax.json", R"({"name": "x", })");
  EXPECT_FALSE(Instantiate("Bad/Syntax"));
  EXPECT_TRUE(Logged(LogLevel::Error, "template 'Bad/Syntax' is not valid JSON"));

  // An empty list is valid JSON but the wrong shape, so it gets a message of its own.
  Write("Bad/List.json", "[]");
  EXPECT_FALSE(Instantiate("Bad/List"));
  EXPECT_TRUE(Logged(LogLevel::Error, "template 'Bad/List' must be a JSON object"));

  // Ten thousand levels of children would exhaust the parser's stack.
  std::string deep;
  // Each round opens an object and a list, so the text nests about 20000 levels deep against a
  // limit of 128.
  for (int i = 0; i < 10000; ++i) deep += R"({"name": "n", "children": [)";
  deep += "{}";
  for (int i = 0; i < 10000; ++i) deep += "]}";
  Write("Bad/Deep.json", deep);
  EXPECT_FALSE(Instantiate("Bad/Deep"));
  EXPECT_TRUE(Logged(LogLevel::Error, "template 'Bad/Deep' is not valid JSON: nested deeper than 128 levels"));

  log_->Clear();
  // Unlike the files above, this one parses and is an object, so its faults are handled one by
  // one: each bad part is reported and left out, and the good widget is still made.
  GameObject* partial = Make("Bad/Types", R"({"components": [
      {"type": "Gizmo"}, {"type": "Transform"}, {"type": "Component"}, {"fields": {}}, {"type": "BaseWidget"}],
      "layer": 40, "position": "up", "colour": 1, "children": {}})");
  ASSERT_TRUE(partial);
  EXPECT_EQ(partial->components().size(), 2u);  // its transform and the widget
  EXPECT_TRUE(partial->GetComponent<BaseWidget>());
  for (const char* message :
       {"template 'Bad/Types', root object: unknown component type 'Gizmo'", "'Transform' is the object's transform",
        "component type 'Component' cannot be created", "a component must be an object with a \"type\"",
        "layer 40 is not in 0 to 31", "position: expected [x, y, z]", "'children' must be a list"})
    EXPECT_TRUE(Logged(LogLevel::Error, message)) << message;
  EXPECT_TRUE(Logged(LogLevel::Warning, "unknown key 'colour' skipped"));
  // A layer of 40 is refused and not held to 31, unlike an out-of-range component number, so the
  // object keeps layer 0.
  EXPECT_EQ(partial->layer(), 0);

  log_->Clear();
  EXPECT_FALSE(Instantiate("Bad/Absent"));
  EXPECT_FALSE(Instantiate("Bad/Absent"));
  // The second attempt fails quietly, since a missing file is logged once for its kind and path.
  EXPECT_EQ(Errors(), 1);
  EXPECT_TRUE(Logged(LogLevel::Error, "missing template 'Bad/Absent'"));
}

}  // namespace
}  // namespace engine
