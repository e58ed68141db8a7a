// Every number field of the props, weapons, effects and lists a prefab or a
// map places, written as a hostile data file holds it: a value outside the
// field's range is named in one warning (template, object and field) and read
// as the nearest bound; a fraction in an integer field is refused with one
// error and leaves the field as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "combat/Bullet.h"
#include "combat/InteractiveBattery.h"
#include "combat/InteractiveBomb.h"
#include "combat/InteractiveManhole.h"
#include "combat/InteractiveMovementPlatform.h"
#include "combat/InteractiveRewardBox.h"
#include "combat/InteractiveSpray.h"
#include "combat/InteractiveWindmill.h"
#include "combat/ParticleSystemTarget.h"
#include "combat/SplatDecalProjection.h"
#include "combat/TargetFollowing.h"
#include "combat/WaterColumn.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "shell/ScrollRectSwapper.h"
#include "support/EngineTest.h"

namespace {

// One row of the table: how to write a field into a template, how to read it back from the placed
// object, and the bounds it must stay within. Values are read as double so that float and 32-bit
// integer fields share one type without loss.
struct FieldCase {
  std::string type;   // the component's class, as a template names it
  std::string field;  // as written
  std::function<double(engine::GameObject&)> read;
  // Both bounds belong to the range: a value equal to one of them is accepted without a warning.
  double least, most;
  // Set through Count(); it selects the rows that the fraction case runs on.
  bool integer = false;
};

// The member pointer is bound now and the component looked up when the row is read. The lookup is
// by T, so a base class serves for a derived component, as InteractiveBattery does for
// InteractiveBatteryGun. The result is not checked: the object must carry a T.
template <typename T, typename M>
std::function<double(engine::GameObject&)> Of(M T::*member) {
  return [member](engine::GameObject& object) { return static_cast<double>(object.GetComponent<T>()->*member); };
}

// Taking an int32_t member means a float field passed here by mistake does not compile, so the
// integer mark cannot end up on the wrong kind of row.
template <typename T>
FieldCase Count(std::string type, std::string field, int32_t T::*member, double least, double most) {
  return {std::move(type), std::move(field), Of(member), least, most, true};
}

// Both ends of the 32-bit range are exact as doubles, so comparing with them loses nothing.
constexpr double kMinInt = -2147483648.0, kMaxInt = 2147483647.0;

std::vector<FieldCase> Fields() {
  using W = WaterColumn;
  using P = InteractiveMovementPlatform;
  using F = TargetFollowing;
  using S = ScrollRectSwapper;
  // Both cases below walk this whole table, so a field is covered by adding a row. For
  // Bullet.speed, with bounds 1 and 1000, a written 1e308 must read as 1000 and -1e308 as 1.
  return {
      {"Bullet", "speed", Of(&Bullet::speed), 1, 1000},
      {"Bullet", "damageRange", Of(&Bullet::damageRange), 0, 50},
      // The turret's fields, on the kind a map places.
      {"InteractiveBatteryGun", "atkHz", Of(&InteractiveBattery::atkHz), 0.1, 60},
      Count("InteractiveBatteryGun", "atk", &InteractiveBattery::atk, 1, 100000),
      Count("InteractiveBomb", "maxHitTimes", &InteractiveBomb::maxHitTimes, 1, 1000),
      {"InteractiveBomb", "rebirthInterval", Of(&InteractiveBomb::rebirthInterval), 0, 3600},
      {"InteractiveBomb", "bombRadius", Of(&InteractiveBomb::bombRadius), 0.1, 20},
      Count("InteractiveBomb", "bombATK", &InteractiveBomb::bombATK, 0, 100000),
      {"InteractiveManhole", "duration", Of(&InteractiveManhole::duration), 0, 3600},
      Count("InteractiveManhole", "atk", &InteractiveManhole::atk, 0, 100000),
      {"InteractiveManhole", "interval", Of(&InteractiveManhole::interval), 0.05, 60},
      {"InteractiveMovementPlatform", "hitAcc", Of(&P::hitAcc), 0.5, 1000},
      {"InteractiveMovementPlatform", "hitAccDuration", Of(&P::hitAccDuration), 0.75, 60},
      {"InteractiveMovementPlatform", "platformFallbackAcc", Of(&P::platformFallbackAcc), -1000, 1000},
      {"InteractiveMovementPlatform", "maxSpeed", Of(&P::maxSpeed), 1, 1000},
      Count("InteractiveRewardBox", "maxHitTimes", &InteractiveRewardBox::maxHitTimes, 1, 1000),
      {"InteractiveRewardBox", "minHitInterval", Of(&InteractiveRewardBox::minHitInterval), 0, 60},
      {"InteractiveSpray", "duration", Of(&InteractiveSpray::duration), 0, 3600},
      Count("InteractiveSpray", "atk", &InteractiveSpray::atk, 0, 100000),
      {"InteractiveSpray", "interval", Of(&InteractiveSpray::interval), 0.05, 60},
      {"InteractiveSpray", "minSpeed", Of(&InteractiveSpray::minSpeed), 0, 50},
      {"InteractiveSpray", "maxSpeed", Of(&InteractiveSpray::maxSpeed), 0, 50},
      Count("InteractiveWindmill", "maxHitTimes", &InteractiveWindmill::maxHitTimes, 1, 1000),
      {"InteractiveWindmill", "minHitInterval", Of(&InteractiveWindmill::minHitInterval), 0, 60},
      {"InteractiveWindmill", "maxRpm", Of(&InteractiveWindmill::maxRpm), 0, 600},
      {"ParticleSystemTarget", "Speed", Of(&ParticleSystemTarget::Speed), 0.1, 100},
      {"ParticleSystemTarget", "SpeedSmoothness", Of(&ParticleSystemTarget::SpeedSmoothness), 0, 10},
      {"SplatDecalProjection", "splatSize", Of(&SplatDecalProjection::splatSize), 0.01,
       SplatDecalProjection::kLargestSplatSize},
      {"SplatDecalProjection", "textureScale", Of(&SplatDecalProjection::textureScale), 0.01, 100},
      {"SplatDecalProjection", "textureRotation", Of(&SplatDecalProjection::textureRotation), -360, 360},
      {"TargetFollowing", "baseYawX", Of(&F::baseYawX), -90, 90},
      {"TargetFollowing", "baseYawY", Of(&F::baseYawY), -360, 360},
      {"TargetFollowing", "smoothness", Of(&F::smoothness), 0.5, 1000},
      {"TargetFollowing", "yawX", Of(&F::yawX), -90, 90},
      {"TargetFollowing", "minYawX", Of(&F::minYawX), -90, 90},
      {"TargetFollowing", "maxYawX", Of(&F::maxYawX), -90, 90},
      {"TargetFollowing", "yawY", Of(&F::yawY), -360, 360},
      {"TargetFollowing", "minYawY", Of(&F::minYawY), -360, 360},
      {"TargetFollowing", "maxYawY", Of(&F::maxYawY), -360, 360},
      Count("WaterColumn", "columnarSegments", &W::columnarSegments, 3, 256),
      Count("WaterColumn", "sectionSegments", &W::sectionSegments, 3, 64),
      {"WaterColumn", "sectionRadius", Of(&W::sectionRadius), 0.01, 5},
      {"WaterColumn", "segmentLength", Of(&W::segmentLength), 0.01, 10},
      {"WaterColumn", "flareFactor", Of(&W::flareFactor), 0, 1},
      {"WaterColumn", "speed", Of(&W::speed), 1, 1000},
      {"WaterColumn", "gravity", Of(&W::gravity), 0, 1000},
      {"WaterColumn", "gravityTakeEffectDelay", Of(&W::gravityTakeEffectDelay), 0, 60},
      Count("WaterColumn", "atk", &W::atk, 0, 100000),
      {"WaterColumn", "atkHz", Of(&W::atkHz), 0.1, 60},
      // A bit mask: every 32-bit value is one.
      Count("WaterColumn", "mHitLayerMask", &W::mHitLayerMask, kMinInt, kMaxInt),
      Count("ScrollRectSwapper", "LineCount", &S::LineCount, 1, 100),
      {"ScrollRectSwapper", "CellHeight", Of(&S::CellHeight), 1, 10000},
      {"ScrollRectSwapper", "CellWidth", Of(&S::CellWidth), 1, 10000},
      {"ScrollRectSwapper", "CellScale", Of(&S::CellScale), 0.01, 100},
      {"ScrollRectSwapper", "ExpandSize", Of(&S::ExpandSize), 0, 10000},
  };
}

class PrefabFieldRanges : public testsupport::EngineTest {
 protected:
  // The component on an object of a prefab; none when the template does not parse.
  engine::GameObject* Place(const FieldCase& c, const std::string& fields) {
    // Doubled braces are how fmt writes a literal one. The component sits on a child rather than
    // on the root, so a message has to name the object 'prop' and not just the template.
    const std::string text = fmt::format(
        R"({{"name": "prefab", "children": [{{"name": "prop", "components": [{{"type": "{}", "fields": {{{}}}}}]}}]}})",
        c.type, fields);
    const auto source = engine::Template::Parse("Entities/test", text);
    if (!source) return nullptr;
    engine::GameObject* root = engine::Instantiate(*source);
    // Callers get the child, not the root, and must climb back up to destroy the whole prefab.
    return root ? root->transform()->Find("prop")->gameObject() : nullptr;
  }
  // The lines of the level that name the field; a prop's own set-up may log others.
  int Naming(engine::LogLevel level, const FieldCase& c) const {
    // The closing colon and space are part of the match: without them a search for WaterColumn.atk
    // would also count the lines about WaterColumn.atkHz.
    const std::string where = fmt::format("template 'Entities/test', object 'prop', {}.{}: ", c.type, c.field);
    return static_cast<int>(std::count_if(log_->lines().begin(), log_->lines().end(), [&](const engine::LogLine& line) {
      return line.level == level && line.text.find(where) != std::string::npos;
    }));
  }
};

TEST_F(PrefabFieldRanges, EveryNumberFieldReadsWithinItsRangeAndNamesWhereAValueWasOutside) {
  // 1e308 is finite as a double but far too large for a float; the integer limits are the last
  // values that fit 32 bits; 3e9 fits a float but not a 32-bit integer. For mHitLayerMask, the two
  // limits are in range and the other four are not.
  const double hostile[] = {1e308, -1e308, kMaxInt, kMinInt, 3e9, -3e9};
  for (const FieldCase& c : Fields()) {
    for (const double value : hostile) {
      SCOPED_TRACE(fmt::format("{}.{} = {}", c.type, c.field, value));
      // Cleared for each value, so the counts below belong to this placement alone.
      log_->Clear();
      engine::GameObject* prop = Place(c, fmt::format(R"("{}": {})", c.field, value));
      ASSERT_TRUE(prop);
      // Both sides are narrowed to float because a float field cannot hold a bound such as 0.1
      // exactly: read back as a double it is about 0.1000000015, which would not equal 0.1.
      EXPECT_EQ(static_cast<float>(c.read(*prop)), static_cast<float>(std::clamp(value, c.least, c.most)));
      // Strict comparisons: kMaxInt written to a field whose upper bound is kMaxInt draws no
      // warning, while 3e9 draws one.
      const bool outside = value < c.least || value > c.most;
      EXPECT_EQ(Naming(engine::LogLevel::Warning, c), outside ? 1 : 0);
      // A number out of range is corrected, not refused, so it must not be reported as an error as
      // well.
      EXPECT_EQ(Naming(engine::LogLevel::Error, c), 0);
      // Destroys from the root, since the prop is a child, and at once, so that nothing from this
      // value is alive when the next one is placed.
      engine::DestroyImmediate(prop->transform()->root()->gameObject());
    }
  }
}

TEST_F(PrefabFieldRanges, AFractionInAnIntegerFieldIsRefusedAndTheFieldKeepsItsSoundValue) {
  for (const FieldCase& c : Fields()) {
    if (!c.integer) continue;
    SCOPED_TRACE(c.type + "." + c.field);
    // Placed with no fields written, to learn the value the component has by itself; that is what
    // a refused fraction must leave behind.
    engine::GameObject* plain = Place(c, "");
    ASSERT_TRUE(plain);
    const double kept = c.read(*plain);
    // The untouched value has to respect the bounds too, or refusing a bad number would leave the
    // field outside its range.
    EXPECT_GE(kept, c.least);
    EXPECT_LE(kept, c.most);
    // Drops whatever the plain placement logged, leaving the messages of the second one to be
    // counted.
    log_->Clear();
    // The fraction is refused before any range matters: 2.5 is also below the least
    // columnarSegments, 3, yet the outcome is one error and no warning, and the field is not
    // raised to 3.
    engine::GameObject* prop = Place(c, fmt::format(R"("{}": 2.5)", c.field));
    ASSERT_TRUE(prop);
    EXPECT_EQ(c.read(*prop), kept);
    EXPECT_EQ(Naming(engine::LogLevel::Error, c), 1);
    EXPECT_EQ(Naming(engine::LogLevel::Warning, c), 0);
  }
}

}  // namespace
