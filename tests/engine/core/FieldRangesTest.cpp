// Every number with a range, of every class a template can name (the game's
// as well as the engine's: the test links them all), in a field or in a
// struct the field holds. Written as a hostile data file holds it, the object
// is still made and runs a frame, one warning names the field, and the value
// the warning says it used, written in its place, reads without one; written
// at either bound, the object builds and plays as it does without it.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/assets/Instantiate.h"
#include "engine/assets/Template.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavigationServer.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "support/EngineTest.h"
#include "support/RangeWarnings.h"
#include "support/FakeNative.h"

namespace {

using engine::ClassInfo;
using engine::ClassRegistry;
using engine::FieldInfo;
using engine::LogLevel;

// A number a template can write on the class: a field, or a member of the
// struct (or of a list of them) a field holds.
struct Ranged {
  const FieldInfo* field;
  engine::RangedNumber number;

  std::string Name() const {
    std::string name = field->name;
    for (const std::string& step : number.path) name += step == "[]" ? step : "." + step;
    return name;
  }
  // The field's value that holds `value` at the number's place.
  nlohmann::json Holding(nlohmann::json value) const {
    for (auto step = number.path.rbegin(); step != number.path.rend(); ++step)
      value = *step == "[]" ? nlohmann::json::array({value}) : nlohmann::json{{*step, value}};
    return value;
  }
  // How a warning names the number written as `written`.
  std::string Where(const ClassInfo& info, const nlohmann::json& written) const {
    std::string member;
    for (const std::string& step : number.path)
      if (step != "[]") member = step + " ";
    return fmt::format("template 'FieldRanges', object 'node', {}.{}: {}{} ", info.name, field->name, member,
                       written.dump());
  }
};

// The numbers a template can write on the class, its own fields' before its
// bases' (a base's field of the same name is hidden).
std::vector<Ranged> RangedNumbers(const ClassInfo& info) {
  std::vector<Ranged> numbers;
  std::set<std::string> seen;
  for (const ClassInfo* c = &info; c; c = c->baseInfo())
    for (const FieldInfo& field : c->fields)
      if (seen.insert(field.name).second)
        for (const engine::RangedNumber& number : field.ranged) numbers.push_back({&field, number});
  return numbers;
}

// The classes a template can make that hold a ranged number.
std::vector<const ClassInfo*> RangedClasses() {
  std::vector<const ClassInfo*> classes;
  for (const ClassInfo* info : ClassRegistry::All()) {
    if (info->IsA("Transform")) {
      // A template writes a transform's placement, never its fields.
      EXPECT_EQ(RangedNumbers(*info).size(), 0u) << info->name;
      continue;
    }
    if (info->create && !RangedNumbers(*info).empty()) classes.push_back(info);
  }
  return classes;
}

// Whether what the class builds from its numbers stands after the frames,
// on the object that holds it: the meshes of its renderers, and the
// navigation mesh of a surface.
bool Built(const ClassInfo& info, engine::GameObject& object) {
  if (info.IsA("NavMeshSurface") && !engine::NavigationServer::Current().mesh()) return false;
  const auto sound = [](const engine::Mesh* mesh) {
    return !mesh || (!mesh->vertices().empty() && mesh->Validate().empty());
  };
  for (const engine::MeshFilter* filter : object.GetComponents<engine::MeshFilter>())
    if (!sound(filter->mesh.get())) return false;
  for (const engine::SkinnedMeshRenderer* renderer : object.GetComponents<engine::SkinnedMeshRenderer>())
    if (!sound(renderer->sharedMesh.get())) return false;
  return true;
}

class FieldRanges : public testsupport::EngineTest {
 protected:
  struct Logged {
    std::vector<std::string> warnings;
    int errors = 0;
    bool built = true;
  };

  void SetUp() override {
    testsupport::EngineTest::SetUp();
    // Engine classes register from sources nothing else references, the
    // game's from its object library; both must be linked.
    ASSERT_TRUE(ClassRegistry::Find("RectTransform"));
    ASSERT_TRUE(ClassRegistry::Find("BehaviorWorkflow.MonsterSpawn"));
    // The application object talks to the native library as it is made.
    testsupport::FakeNative::Install();
  }

  // Makes the class on an object of a UI tree (so that a class which needs a
  // rect transform or a canvas has one) above walkable ground (so that a
  // navigation mesh has some), with `fields` written on it, and runs
  // `frames` frames.
  Logged Make(const ClassInfo& info, const nlohmann::json& fields, int frames = 1) {
    nlohmann::json component{{"type", info.name}};
    if (!fields.empty()) component["fields"] = fields;
    // On the first layer and the last, so that every mask but none holds one.
    const auto ground = [](int layer) {
      return nlohmann::json{{"name", "ground"},
                            {"layer", layer},
                            {"components", {{{"type", "BoxCollider"}, {"fields", {{"size", {40, 1, 40}}}}}}}};
    };
    const nlohmann::json tree{
        {"name", "canvas"},
        {"rect", true},
        {"components", {{{"type", "Canvas"}}}},
        {"children",
         {{{"name", "node"}, {"rect", true}, {"components", {component}}, {"children", {ground(0), ground(31)}}}}}};
    const auto source = engine::Template::Parse("FieldRanges", tree.dump());
    EXPECT_TRUE(source);
    if (!source) return {};
    log_->Clear();
    engine::GameObject* root = engine::Instantiate(*source);
    EXPECT_TRUE(root);
    Logged logged;
    if (root) {
      Frames(frames);
      // A class may take its own object away as it plays.
      if (engine::Transform* node = root->transform()->Find("node")) logged.built = Built(info, *node->gameObject());
      engine::DestroyImmediate(root);
    }
    for (const engine::LogLine& line : log_->lines()) {
      if (line.level == LogLevel::Warning) logged.warnings.push_back(line.text);
      if (line.level >= LogLevel::Error) ++logged.errors;
    }
    return logged;
  }
};

TEST_F(FieldRanges, EveryRangedNumberOfEveryClassReadsWithinItsRangeAndNamesWhereAValueWasOutside) {
  const char* hostile[] = {"1e308", "-1e308", "2147483647", "-2147483648", "-3000000000"};
  int checked = 0;
  for (const ClassInfo* info : RangedClasses()) {
    SCOPED_TRACE(info->name);
    // What the class logs without its context (a splash, its bound nodes) is
    // logged alike whatever its fields hold; the first make also takes what
    // is logged only once, or late for the class made before.
    Make(*info, nlohmann::json::object());
    const Logged plain = Make(*info, nlohmann::json::object());
    for (const Ranged& ranged : RangedNumbers(*info)) {
      for (const char* text : hostile) {
        SCOPED_TRACE(fmt::format("{} = {}", ranged.Name(), text));
        const double value = std::stod(text);
        const bool outside = value < ranged.number.least || value > ranged.number.most;
        const nlohmann::json written = nlohmann::json::parse(text);
        const Logged read = Make(*info, {{ranged.field->name, ranged.Holding(written)}});
        ++checked;
        EXPECT_EQ(read.errors, plain.errors);
        EXPECT_EQ(read.warnings.size(), plain.warnings.size() + (outside ? 1 : 0))
            << ::testing::PrintToString(read.warnings);
        const std::string where = ranged.Where(*info, written);
        const auto named = std::find_if(read.warnings.begin(), read.warnings.end(),
                                        [&](const std::string& w) { return w.starts_with(where); });
        EXPECT_EQ(named != read.warnings.end(), outside) << ::testing::PrintToString(read.warnings);
        if (named == read.warnings.end()) continue;
        const std::string held = testsupport::HeldValue(*named);
        SCOPED_TRACE("read as " + held);
        const Logged again = Make(*info, {{ranged.field->name, ranged.Holding(nlohmann::json::parse(held))}});
        EXPECT_EQ(again.errors, plain.errors);
        EXPECT_EQ(again.warnings, plain.warnings);
      }
    }
  }
  EXPECT_GT(checked, 0);
}

// A range is one its user takes whole: at either bound (the other numbers as
// they are by default) the object is made, builds what it builds and plays
// for a second as it does without the value, with nothing refused.
TEST_F(FieldRanges, EveryRangedNumberAtEitherBoundBuildsAndPlaysAsWithout) {
  constexpr int kFrames = 64;
  int checked = 0;
  for (const ClassInfo* info : RangedClasses()) {
    SCOPED_TRACE(info->name);
    Make(*info, nlohmann::json::object(), kFrames);
    const Logged plain = Make(*info, nlohmann::json::object(), kFrames);
    EXPECT_TRUE(plain.built);
    for (const Ranged& ranged : RangedNumbers(*info)) {
      for (const double bound : {ranged.number.least, ranged.number.most}) {
        // Written as its warning names it, so that a float bound reads as itself.
        const nlohmann::json written = nlohmann::json::parse(fmt::format("{}", bound));
        SCOPED_TRACE(fmt::format("{} = {}", ranged.Name(), written.dump()));
        const Logged read = Make(*info, {{ranged.field->name, ranged.Holding(written)}}, kFrames);
        ++checked;
        EXPECT_EQ(read.errors, plain.errors);
        EXPECT_EQ(read.warnings, plain.warnings);
        EXPECT_TRUE(read.built);
      }
    }
  }
  EXPECT_GT(checked, 0);
}

}  // namespace
