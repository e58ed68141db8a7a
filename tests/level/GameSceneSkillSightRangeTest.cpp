// The skill frame's choice of targets: monsters in front of the camera whose
// projection lies inside the frame's whole halves, never other entities,
// and the line of sight's point when it holds none.
#include <gtest/gtest.h>

#include <vector>

#include "data/tables/SkillTemplate.h"
#include "engine/physics/BoxCollider.h"
#include "combat/GameSceneSkillSightRange.h"
#include "support/EntityKinds.h"
#include "tests/level/HudFixture.h"

namespace {

using engine::Vector2;
using engine::Vector3;

class SkillSightRangeTest : public HudFixture {
 protected:
  void SetUp() override {
    HudFixture::SetUp();
    sight_ = GameSceneSkillSightRange::Create(gamePage_->transform());
    Frames(1);
  }
  // A monster whose centre shows at that offset from the screen's centre.
  Entity* MonsterAt(const char* name, Vector2 offset, float depth = 20) {
    return Place<testsupport::PlainMonster>(name, offset, depth);
  }
  template <typename T>
  T* Place(const char* name, Vector2 offset, float depth) {
    const Vector3 centre(camera_->pixelWidth() / 2.0f, camera_->pixelHeight() / 2.0f, depth);
    engine::GameObject* object = engine::GameObject::Create(name);
    object->transform()->SetPosition(camera_->ScreenToWorldPoint(centre + Vector3(offset, 0)));
    return object->AddComponent<T>();
  }
  // A row of the shipped skill with another frame.
  static SkillTemplate::Ptr Frame(SightType type, int width, int height) {
    auto row = std::make_shared<SkillTemplate>(*SkillTemplate::Tem("3001"));
    row->sightType = type;
    row->sightWidth = width;
    row->sightHeight = height;
    return row;
  }
  std::vector<Entity*> Targets(Vector3& point) const { return sight_->GetTargets(point); }

  GameSceneSkillSightRange* sight_ = nullptr;
};

TEST_F(SkillSightRangeTest, AnOddRectangleTakesMonstersWithinItsWholeHalvesInListOrder) {
  sight_->SetTemplate(Frame(SightType::rectangle, 521, 361));
  EXPECT_EQ(sight_->ccframeTransform()->gameObject()->rectTransform()->sizeDelta(), Vector2(521, 361));
  Entity* corner = MonsterAt("corner", {259, -179});
  MonsterAt("right edge", {260.25f, 0});  // inside a half of 260.5
  MonsterAt("top edge", {0, 180.25f});
  Entity* centre = MonsterAt("centre", {0, 0});
  MonsterAt("behind", {0, 0}, -20);
  Place<testsupport::PlainEntity>("prop", {0, 0}, 10);
  Vector3 point(1);
  EXPECT_EQ(Targets(point), (std::vector<Entity*>{corner, centre}));
  EXPECT_EQ(point, Vector3(0));
}

TEST_F(SkillSightRangeTest, AnEmptyFrameGivesTheLineOfSightsPoint) {
  sight_->SetTemplate(Frame(SightType::round, 301, 301));
  MonsterAt("outside", {150.25f, 0});
  engine::GameObject* wall = engine::GameObject::Create("wall");
  wall->transform()->SetPosition({0, 0, 30});
  wall->AddComponent<engine::BoxCollider>()->SetSize({100, 100, 1});
  engine::GameObject* hero = engine::GameObject::Create("hero");
  hero->transform()->SetPosition({0, 0, 5});
  hero->SetLayer(9);  // the player's side does not block the line of sight
  hero->AddComponent<engine::BoxCollider>()->SetSize(Vector3(1));
  Frames(1);
  Vector3 point;
  EXPECT_TRUE(Targets(point).empty());
  EXPECT_NEAR(point.z, 29.5f, 1e-3f);
  EXPECT_NEAR(point.x, 0, 1e-3f);

  engine::DestroyImmediate(wall);
  Frames(1);
  Targets(point);
  EXPECT_NEAR(point.z, 1000, 1e-2f);  // nothing in the way: 1000 units out
}

TEST_F(SkillSightRangeTest, TheSameRowAgainChangesNothing) {
  const SkillTemplate::Ptr row = Frame(SightType::round, 420, 420);
  sight_->SetTemplate(row);
  engine::RectTransform* frame = sight_->ccframeTransform()->gameObject()->rectTransform();
  frame->SetSizeDelta({10, 10});
  sight_->SetTemplate(row);
  EXPECT_EQ(frame->sizeDelta(), Vector2(10, 10));
  sight_->SetTemplate(Frame(SightType::round, 420, 420));
  EXPECT_EQ(frame->sizeDelta(), Vector2(420, 420));
}

}  // namespace
