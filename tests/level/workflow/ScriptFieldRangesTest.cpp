// Every number field a level script reads, written in a map as a hostile
// data file holds it: a value outside the field's range is named in one
// warning (map, node and field) and read as the nearest bound, or as the
// field's fallback where a bound would change its sense.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/assets/Instantiate.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "level/workflow/FollowCameraAdjust.h"
#include "level/workflow/MonsterSpawn.h"
#include "level/workflow/PlayerSpeed.h"
#include "level/workflow/SpringBoard.h"
#include "level/workflow/Talk.h"
#include "level/workflow/Wait.h"
#include "support/EngineTest.h"

namespace {

using namespace BehaviorWorkflow;

struct FieldCase {
  std::string type;    // the node's class
  std::string field;   // as written
  std::function<double(engine::GameObject&)> read;
  double least, most;  // what a value below and above reads as
};

template <typename T, typename M>
std::function<double(engine::GameObject&)> Of(M T::*member) {
  return [member](engine::GameObject& object) { return static_cast<double>(object.GetComponent<T>()->*member); };
}

std::vector<FieldCase> Fields() {
  return {
      {"PlayerSpeed", "speed", Of(&PlayerSpeed::speed), 0.5, 20},
      {"Wait", "waitingSeconds", Of(&Wait::waitingSeconds), 0, kLongestSeconds},
      {"MonsterSpawn", "delay", Of(&MonsterSpawn::delay), 0, kLongestSeconds},
      {"MonsterSpawn", "interval", Of(&MonsterSpawn::interval), 0, kLongestSeconds},
      {"MonsterSpawn", "upperLimit", Of(&MonsterSpawn::upperLimit), 1, 1000},
      // -1 means without end: a value outside plans no spawn.
      {"MonsterSpawn", "amount", Of(&MonsterSpawn::amount), 0, 0},
      {"SpringBoard", "forwardVelocity", Of(&SpringBoard::forwardVelocity), 0.1, 50},
      {"SpringBoard", "jumpVelocity", Of(&SpringBoard::jumpVelocity), 0.1, 50},
      {"FollowCameraAdjust", "baseYawX", Of(&FollowCameraAdjust::baseYawX), -90, 90},
      {"FollowCameraAdjust", "baseYawY", Of(&FollowCameraAdjust::baseYawY), -360, 360},
      {"FollowCameraAdjust", "duration", Of(&FollowCameraAdjust::duration), 0, 60},
      {"Talk", "informations",
       [](engine::GameObject& object) { return static_cast<double>(object.GetComponent<Talk>()->informations.at(0).duration); },
       0, kLongestSeconds},
  };
}

class ScriptFieldRanges : public testsupport::EngineTest {};

TEST_F(ScriptFieldRanges, EveryNumberFieldReadsWithinItsRangeAndNamesWhereAValueWasOutside) {
  const struct {
    const char* text;
    bool above;
  } hostile[] = {{"1e308", true}, {"2147483647", true}, {"2147483648", true},
                 {"-1e308", false}, {"-2147483648", false}, {"-3000000000", false}};
  for (const FieldCase& c : Fields()) {
    for (const auto& [text, above] : hostile) {
      SCOPED_TRACE(c.type + "." + c.field + " = " + text);
      const bool line = c.field == "informations";
      const std::string value = line ? fmt::format(R"([{{"duration": {}, "stringID": "@18001"}}])", text) : text;
      const std::string map = fmt::format(
          R"({{"name": "map", "children": [{{"name": "node", "components": [{{"type": "BehaviorWorkflow.{}", "fields": {{"{}": {}}}}}]}}]}})",
          c.type, c.field, value);
      const auto source = engine::Template::Parse("Maps/test", map);
      ASSERT_TRUE(source);
      log_->Clear();
      engine::GameObject* root = engine::Instantiate(*source);
      ASSERT_TRUE(root);
      engine::GameObject* node = root->transform()->Find("node")->gameObject();
      EXPECT_EQ(static_cast<float>(c.read(*node)), static_cast<float>(above ? c.most : c.least));
      ASSERT_EQ(log_->Count(engine::LogLevel::Warning), 1);
      EXPECT_EQ(log_->Count(engine::LogLevel::Error), 0);
      const std::string where = fmt::format("template 'Maps/test', object 'node', BehaviorWorkflow.{}.{}: {}",
                                            c.type, c.field, line ? "duration " : "");
      EXPECT_TRUE(log_->Contains(engine::LogLevel::Warning, where)) << log_->lines().front().text;
      engine::DestroyImmediate(root);
    }
  }
}

}  // namespace
