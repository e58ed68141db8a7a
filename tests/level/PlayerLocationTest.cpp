// The off-screen hero marker as play runs it: pinned inside the screen's
// edge on the hero's side with its arrow toward the hero, faded in while the
// hero is out of view and out again when it is back or gone.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/CanvasGroup.h"
#include "level/PlayerLocation.h"
#include "support/EntityKinds.h"
#include "tests/level/HudFixture.h"

namespace {

using engine::Vector3;

class PlayerLocationTest : public HudFixture {
 protected:
  void SetUp() override {
    HudFixture::SetUp();
    hero_ = engine::GameObject::Create("hero")->AddComponent<testsupport::PlainPlayer>();
    Player::SetActive(hero_);
    PlayerLocation::Create(gamePage_->transform());
    marker_ = gamePage_->transform()->GetChild(0)->gameObject()->GetComponent<PlayerLocation>();
  }
  // The hero's centre; the marker aims 1 unit above it.
  void HeroAt(const Vector3& at) { hero_->transform()->SetPosition(at - Vector3(0, 1, 0)); }
  float Alpha() const { return marker_->ccPlayerLocation_CanvasGroup()->alpha(); }
  Vector3 Marker() const { return marker_->transform()->localPosition(); }
  Vector3 ArrowUp() const { return marker_->ccbgTransform()->up(); }

  testsupport::PlainPlayer* hero_ = nullptr;
  PlayerLocation* marker_ = nullptr;
};

TEST_F(PlayerLocationTest, AnOffScreenHeroIsMarkedAtTheEdgeOnItsSide) {
  // The canvas is 1080 x 1920: the marker stays within 540 - 64 and 960 - 64.
  struct Case {
    const char* what;
    Vector3 hero;
    float x;  // the marker's side: +1 right, -1 left
    Vector3 arrow;
  };
  for (const Case& c : {Case{"right", {40, 0, 10}, 1, {1, 0, 0}},
                        Case{"left", {-40, 0, 10}, -1, {-1, 0, 0}},
                        // Behind the camera and to its right: still shown on the right.
                        Case{"behind", {3, 0, -2}, 1, {1, 0, 0}}}) {
    SCOPED_TRACE(c.what);
    HeroAt(c.hero);
    Frames(1);
    EXPECT_FLOAT_EQ(Marker().x, c.x * 476);
    EXPECT_LE(std::abs(Marker().y), 896);
    EXPECT_NEAR(glm::dot(ArrowUp(), c.arrow), 1, 1e-4f);
  }
  // Above the screen: pinned at the top, the arrow pointing up.
  HeroAt({0, 30, 10});
  Frames(1);
  EXPECT_FLOAT_EQ(Marker().y, 896);
  EXPECT_NEAR(glm::dot(ArrowUp(), Vector3(0, 1, 0)), 1, 1e-4f);
}

TEST_F(PlayerLocationTest, TheMarkerFadesInAndOutInEightFramesAndStaysPutMeanwhile) {
  HeroAt({40, 0, 10});
  Frames(7);
  EXPECT_LT(Alpha(), 1);
  Frames(1);
  EXPECT_FLOAT_EQ(Alpha(), 1);
  const Vector3 pinned = Marker();
  HeroAt({0, 0, 10});  // back in view
  Frames(7);
  EXPECT_GT(Alpha(), 0);
  Frames(1);
  EXPECT_FLOAT_EQ(Alpha(), 0);
  EXPECT_EQ(Marker(), pinned);

  HeroAt({40, 0, 10});
  Frames(8);
  Player::SetActive(nullptr);  // the hero died
  Frames(8);
  EXPECT_FLOAT_EQ(Alpha(), 0);
  EXPECT_EQ(Errors(), 0);
}

}  // namespace
