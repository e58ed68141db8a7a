// Every number field with a range, of every class a template can name (the
// game's as well as the engine's: the test links them all), written in a
// template as a hostile data file holds it: the object is still made and
// runs a frame, one warning names the field, and the value the warning says
// it used, written in its place, reads without one.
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
#include "support/EngineTest.h"
#include "support/RangeWarnings.h"
#include "support/FakeNative.h"

namespace {

using engine::ClassInfo;
using engine::ClassRegistry;
using engine::FieldInfo;
using engine::LogLevel;

// The fields a template can write on the class, its own before its bases'
// (a base's field of the same name is hidden), with a range.
std::vector<const FieldInfo*> RangedFields(const ClassInfo& info) {
  std::vector<const FieldInfo*> fields;
  std::set<std::string> seen;
  for (const ClassInfo* c = &info; c; c = c->baseInfo())
    for (const FieldInfo& field : c->fields)
      if (seen.insert(field.name).second && field.bounds) fields.push_back(&field);
  return fields;
}

class FieldRanges : public testsupport::EngineTest {
 protected:
  struct Logged {
    std::vector<std::string> warnings;
    int errors = 0;
  };

  // Makes the class on an object of a UI tree (so that a class which needs a
  // rect transform or a canvas has one), with `fields` written on it, and
  // runs a frame.
  Logged Make(const ClassInfo& info, const nlohmann::json& fields) {
    nlohmann::json component{{"type", info.name}};
    if (!fields.empty()) component["fields"] = fields;
    const nlohmann::json tree{
        {"name", "canvas"},
        {"rect", true},
        {"components", {{{"type", "Canvas"}}}},
        {"children", {{{"name", "node"}, {"rect", true}, {"components", {component}}}}}};
    const auto source = engine::Template::Parse("FieldRanges", tree.dump());
    EXPECT_TRUE(source);
    if (!source) return {};
    log_->Clear();
    engine::GameObject* root = engine::Instantiate(*source);
    EXPECT_TRUE(root);
    if (root) {
      Frames(1);
      engine::DestroyImmediate(root);
    }
    Logged logged;
    for (const engine::LogLine& line : log_->lines()) {
      if (line.level == LogLevel::Warning) logged.warnings.push_back(line.text);
      if (line.level >= LogLevel::Error) ++logged.errors;
    }
    return logged;
  }
};

TEST_F(FieldRanges, EveryRangedFieldOfEveryClassReadsWithinItsRangeAndNamesWhereAValueWasOutside) {
  // Engine classes register from sources nothing else references, the
  // game's from its object library; both must be linked.
  ASSERT_TRUE(ClassRegistry::Find("RectTransform"));
  ASSERT_TRUE(ClassRegistry::Find("BehaviorWorkflow.MonsterSpawn"));
  // The application object talks to the native library as it is made.
  testsupport::FakeNative::Install();
  const char* hostile[] = {"1e308", "-1e308", "2147483647", "-2147483648", "-3000000000"};
  int checked = 0;
  for (const ClassInfo* info : ClassRegistry::All()) {
    if (info->IsA("Transform")) {
      // A template writes a transform's placement, never its fields.
      EXPECT_EQ(RangedFields(*info).size(), 0u) << info->name;
      continue;
    }
    if (!info->create) continue;
    const std::vector<const FieldInfo*> fields = RangedFields(*info);
    if (fields.empty()) continue;
    SCOPED_TRACE(info->name);
    // What the class logs without its context (a splash, its bound nodes) is
    // logged alike whatever its fields hold; the first make also takes what
    // is logged only once, or late for the class made before.
    Make(*info, nlohmann::json::object());
    const Logged plain = Make(*info, nlohmann::json::object());
    for (const FieldInfo* field : fields) {
      for (const char* text : hostile) {
        SCOPED_TRACE(fmt::format("{} = {}", field->name, text));
        const double value = std::stod(text);
        const bool outside = value < field->bounds->least || value > field->bounds->most;
        const nlohmann::json written = nlohmann::json::parse(text);
        const Logged read = Make(*info, {{field->name, written}});
        ++checked;
        EXPECT_EQ(read.errors, plain.errors);
        EXPECT_EQ(read.warnings.size(), plain.warnings.size() + (outside ? 1 : 0))
            << ::testing::PrintToString(read.warnings);
        const std::string where =
            fmt::format("template 'FieldRanges', object 'node', {}.{}: {} ", info->name, field->name, written.dump());
        const auto named = std::find_if(read.warnings.begin(), read.warnings.end(),
                                        [&](const std::string& w) { return w.starts_with(where); });
        EXPECT_EQ(named != read.warnings.end(), outside) << ::testing::PrintToString(read.warnings);
        if (named == read.warnings.end()) continue;
        const std::string held = testsupport::HeldValue(*named);
        SCOPED_TRACE("read as " + held);
        const Logged again = Make(*info, {{field->name, nlohmann::json::parse(held)}});
        EXPECT_EQ(again.errors, plain.errors);
        EXPECT_EQ(again.warnings, plain.warnings);
      }
    }
  }
  EXPECT_GT(checked, 0);
}

}  // namespace
