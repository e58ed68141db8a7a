// The special skills as the skill button drives them: made from their rows
// with a skill frame on the screen, launched and stopped, with monsters
// placed where the frame sees them.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "combat/Missile.h"
#include "combat/UniqueSkill.h"
#include "combat/UniqueSkillMissile.h"
#include "data/ConfigManager.h"
#include "data/TableText.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "combat/GameSceneSkillSightRange.h"
#include "tests/combat/ProjectileFixture.h"

using engine::Vector2;
using engine::Vector3;

namespace {

constexpr float kDepth = 20;

class UniqueSkillTest : public ProjectileFixture {
 protected:
  void SetUp() override {
    ProjectileFixture::SetUp();
    ConfigManager::Initialize();
    engine::GameObject* eye = engine::GameObject::Create("Main Camera");
    eye->SetTag("MainCamera");
    eye->transform()->SetPosition({0, 1, 0});
    camera_ = eye->AddComponent<engine::Camera>();
    engine::GameObject* canvas = engine::GameObject::CreateUI("Canvas");
    canvas->AddComponent<engine::Canvas>();
    Frames(1);
    sight_ = GameSceneSkillSightRange::Create(canvas->transform());
    Frames(1);
  }

  // The row's skill with attack, attack rate and damage range.
  UniqueSkill* Make(const std::string& key, const std::string& values) {
    set_ = std::make_unique<AttributeSet>();
    set_->InitSlots(SkillTemplate::Tem(key)->attributeSetList, values + ",5,10,5,1", "test values");
    return UniqueSkill::Create(SkillTemplate::Tem(key), set_.get(), {0, 1, 0, 1}, sight_);
  }

  // A copy of the bombing row under key, with the given columns replaced.
  static void AddRow(const std::string& key, const std::vector<std::pair<size_t, std::string>>& columns) {
    const std::string text = ConfigManager::GetConfigText("SkillTemplate");
    std::vector<std::string> fields;
    for (std::string_view field : TableText::Fields(TableText::Records(text).front())) fields.emplace_back(field);
    fields[0] = key;
    for (const auto& [column, value] : columns) fields[column] = value;
    std::string row;
    for (const std::string& field : fields) row += (row.empty() ? "" : std::string(TableText::kFieldSeparator)) + field;
    SkillTemplate::SetSerializeCsv(text + std::string(TableText::kRecordSeparator) + row);
  }

  // A monster whose centre shows at that offset from the screen's centre.
  testsupport::PlainMonster* MonsterAt(const char* name, Vector2 offset, float depth = kDepth) {
    const Vector3 centre(camera_->pixelWidth() / 2.0f, camera_->pixelHeight() / 2.0f, depth);
    const Vector3 at = camera_->ScreenToWorldPoint(centre + Vector3(offset, 0));
    auto* monster = Box(name, at, Vector3(0.5f), 8)->AddComponent<testsupport::PlainMonster>();
    monster->SetHp(100000);
    return monster;
  }

  // The missiles made since the last call, in the order they were made.
  std::vector<Missile*> NewMissiles() {
    std::vector<Missile*> made;
    for (engine::GameObject* root : engine::SceneManager::GetActiveScene()->rootObjects()) {
      Missile* missile = root->GetComponent<Missile>();
      if (!missile || std::any_of(seen_.begin(), seen_.end(), [&](const auto& s) { return s.Get() == missile; }))
        continue;
      made.push_back(missile);
      seen_.emplace_back(missile);
    }
    return made;
  }

  void Launch(UniqueSkill* skill) {
    skill->Launch();
    sinceLaunch_ = 0;
  }

  // Steps to that frame after the last launch. A launch between frames
  // counts its period from the last frame's clock: shot k comes in frame
  // k x the period's frames, the first in the next frame.
  void UntilFrame(int frame) {
    Frames(frame - sinceLaunch_);
    sinceLaunch_ = frame;
  }

  Entity* NextTarget() {
    const std::vector<Missile*> made = NewMissiles();
    EXPECT_EQ(made.size(), 1u);
    return made.empty() ? nullptr : made.front()->target.Get();
  }

  engine::Camera* camera_ = nullptr;
  GameSceneSkillSightRange* sight_ = nullptr;
  std::unique_ptr<AttributeSet> set_;
  std::vector<engine::Ref<Missile>> seen_;
  int sinceLaunch_ = 0;
};

TEST_F(UniqueSkillTest, ShotsCycleThroughTheMonstersInTheFrameOneEveryAttackPeriodUntilStopped) {
  auto* first = MonsterAt("first", {-100, 0});
  auto* second = MonsterAt("second", {0, 50});
  auto* third = MonsterAt("third", {100, -50});
  MonsterAt("beside the frame", {300, 0});
  MonsterAt("behind the camera", {0, 0}, -kDepth);
  Target("prop in the frame", camera_->ScreenToWorldPoint(
                                   {camera_->pixelWidth() / 2.0f + 20, camera_->pixelHeight() / 2.0f, kDepth}));
  UniqueSkill* skill = Make("3001", "50,4,2");
  ASSERT_NE(skill, nullptr);
  EXPECT_EQ(skill->gameObject()->name(), "bombing");
  EXPECT_EQ(skill->transform()->parent(), nullptr);
  Frames(8);
  EXPECT_TRUE(NewMissiles().empty());  // idle until launched

  Launch(skill);
  UntilFrame(1);
  const std::vector<Missile*> shot = NewMissiles();
  ASSERT_EQ(shot.size(), 1u);
  EXPECT_EQ(shot[0]->target.Get(), second);
  EXPECT_EQ(shot[0]->atk, 50);
  EXPECT_FLOAT_EQ(shot[0]->damageRange, 2);
  EXPECT_GE(shot[0]->speed, 18);
  EXPECT_LE(shot[0]->speed, 24);
  EXPECT_EQ(shot[0]->angularSpeed, 180);
  EXPECT_EQ(shot[0]->color, engine::Color(0, 1, 0, 1));
  EXPECT_EQ(shot[0]->bombSoundKey, "1071");
  int frame = 0;
  for (Entity* expected : std::vector<Entity*>{third, first, second}) {
    frame += 16;  // 0.25 s
    UntilFrame(frame - 1);
    EXPECT_TRUE(NewMissiles().empty());
    UntilFrame(frame);
    EXPECT_EQ(NextTarget(), expected);
  }
  EXPECT_FLOAT_EQ(sight_->ccframe_Image()->color().a, 1);

  skill->Stop();
  Seconds(1);
  EXPECT_TRUE(NewMissiles().empty());
  EXPECT_FLOAT_EQ(sight_->ccframe_Image()->color().a, 0);

  // A second launch fires at once and goes on through the list.
  Launch(skill);
  UntilFrame(1);
  EXPECT_EQ(NextTarget(), third);
  UntilFrame(8);
  Launch(skill);
  UntilFrame(1);
  EXPECT_EQ(NextTarget(), first);
  UntilFrame(15);
  EXPECT_TRUE(NewMissiles().empty());
  UntilFrame(16);
  EXPECT_EQ(NextTarget(), second);
}

TEST_F(UniqueSkillTest, WithNoMonsterInTheFrameEachKindFiresFromItsOwnPlace) {
  Box("wall", {0, 0, 30}, {400, 400, 1}, 0);
  Box("hero", {0, 1, 5}, Vector3(1), 9);  // the frame's ray sees through the player's side
  const Vector3 aim(0, 1, 29.5f);
  const Vector3 eye(0, 1, 0);
  for (const std::string key : {"3001", "3002", "3003"}) {
    SCOPED_TRACE(key);
    UniqueSkill* skill = Make(key, "50,4,2");
    ASSERT_NE(skill, nullptr);
    skill->Launch();
    Frames(1);
    const std::vector<Missile*> made = NewMissiles();
    ASSERT_EQ(made.size(), 1u);
    const Missile* missile = made[0];
    EXPECT_FALSE(missile->target);
    const Vector3 at = missile->transform()->position();
    const Vector3 forward = missile->transform()->forward();
    if (key == "3001") {  // straight ahead from near the camera, within the frame's size in hundredths
      EXPECT_LE(std::abs(at.x), 2.6f);
      EXPECT_LE(std::abs(at.y - eye.y), 1.8f);
      EXPECT_FLOAT_EQ(at.z, 0);
      EXPECT_NEAR(forward.z, 1, 1e-5f);
      EXPECT_NEAR(glm::length(missile->point - (at + Vector3(0, 0, 1000))), 0, 1e-2f);
    } else if (key == "3002") {  // down onto the aim point from 12 above
      EXPECT_FLOAT_EQ(at.y, aim.y + 12);
      EXPECT_LE(std::abs(at.x - aim.x), 3);
      EXPECT_LE(std::abs(at.z - aim.z), 3);
      EXPECT_NEAR(forward.y, -1, 1e-5f);
      EXPECT_NEAR(glm::length(missile->point - aim), 0, 1e-3f);
    } else {  // one unit from the camera, in the half above it, heading away from it
      EXPECT_NEAR(glm::length(at - eye), 1, 1e-4f);
      EXPECT_GE(at.y - eye.y, 0.5f - 1e-4f);
      EXPECT_NEAR(glm::length(forward - glm::normalize(at - eye)), 0, 1e-4f);
      EXPECT_NEAR(glm::length(missile->point - aim), 0, 1e-3f);
    }
    skill->Stop();
    engine::DestroyImmediate(skill->gameObject());
  }
}

TEST_F(UniqueSkillTest, AFallingSkillDropsEveryShotOnItsOneMonster) {
  auto* monster = MonsterAt("monster", {40, 40});
  UniqueSkill* skill = Make("3002", "50,4,2");
  Launch(skill);
  for (int shot = 0; shot < 2; ++shot) {
    UntilFrame(std::max(1, shot * 16));
    const std::vector<Missile*> made = NewMissiles();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->target.Get(), monster);
    EXPECT_FLOAT_EQ(made[0]->transform()->position().y, monster->center().y + 12);
    EXPECT_LE(std::abs(made[0]->transform()->position().x - monster->center().x), 3);
  }
}

TEST_F(UniqueSkillTest, AnOddRoundFrameTakesWhatLiesWithinItsWholeHalfAndReversedSpeedsStillDrawBetween) {
  // Round, 301 wide: monsters less than 150 units from the centre; speeds 30 down to 10.
  AddRow("3998", {{4, "30"}, {5, "10"}, {10, "round"}, {11, "301"}, {12, "301"}});
  auto* right = MonsterAt("right", {149, 0});
  auto* below = MonsterAt("below", {0, -149.5f});
  MonsterAt("just outside", {150.25f, 0});  // inside a half of 150.5
  MonsterAt("in the corner", {120, 120});
  UniqueSkill* skill = Make("3998", "50,8,2");
  ASSERT_NE(skill, nullptr);
  Launch(skill);
  std::vector<Entity*> targets;
  for (int shot = 0; shot < 4; ++shot) {
    UntilFrame(std::max(1, shot * 8));
    const std::vector<Missile*> made = NewMissiles();
    ASSERT_EQ(made.size(), 1u);
    targets.push_back(made[0]->target.Get());
    EXPECT_GE(made[0]->speed, 10);
    EXPECT_LE(made[0]->speed, 30);
  }
  EXPECT_EQ(targets, (std::vector<Entity*>{below, right, below, right}));
}

TEST_F(UniqueSkillTest, ARowOfNoKnownKindMakesNoSkillAndANonPositiveRateFiresAtTheLeastRateEachSaidOnce) {
  AddRow("3999", {{1, ""}});
  EXPECT_EQ(Make("3999", "50,4,2"), nullptr);
  EXPECT_EQ(Make("3999", "50,4,2"), nullptr);
  EXPECT_EQ(std::count_if(log_->lines().begin(), log_->lines().end(),
                          [](const engine::LogLine& line) { return line.text.find("3999 names no") != std::string::npos; }),
            1);
  const int errors = log_->Count(engine::LogLevel::Error);
  const int warnings = log_->Count(engine::LogLevel::Warning);

  MonsterAt("monster", {0, 0});
  for (const char* rate : {"0", "-2"}) {
    UniqueSkill* skill = Make("3001", std::string("50,") + rate + ",2");
    ASSERT_NE(skill, nullptr);
    skill->Launch();
    Seconds(1);
    EXPECT_LE(NewMissiles().size(), 1u) << "one missile each 10 s";
    skill->Stop();
  }
  // One warning a value: the two rates are two values of the same item.
  EXPECT_EQ(log_->Count(engine::LogLevel::Warning), warnings + 1);
  EXPECT_EQ(log_->Count(engine::LogLevel::Error), errors);
}

}  // namespace
