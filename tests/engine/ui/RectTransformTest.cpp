/*
 * Checks how anchors, pivot, anchored position and size delta turn into rectangles and positions,
 * and how moves, resizes and new parents feed back into them. The fixture starts an engine and
 * builds a root rectangle; the tests hang children from it, set their layout and compare the
 * results with numbers worked out by hand. Most expectations lean on the root being 400 x 300
 * around its pivot, so its edges lie at x -200 and 200 and y -150 and 150. No frames are run: a
 * getter must give the new layout straight after a setter.
 */
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "support/EngineLayers.h"

namespace engine {
namespace {

class RectTransforms : public ::testing::Test {
 protected:
  // A 400 x 300 root with its pivot in the middle, at the world origin.
  RectTransforms() : root_(GameObject::CreateUI("root")->rectTransform()) { root_->SetSizeDelta({400, 300}); }

  // Passing false to SetParent keeps the child's anchored position instead of its world placement,
  // so a new child starts from its own layout values. Without a parent it goes under the root.
  RectTransform* Child(RectTransform* parent = nullptr) {
    RectTransform* rt = GameObject::CreateUI("child")->rectTransform();
    rt->SetParent(parent ? parent : root_, false);
    return rt;
  }

  // Declared before root_, because members are initialised in declaration order and the engine has
  // to exist when the constructor creates the root object.
  std::unique_ptr<Engine> engine_ = testsupport::MakeEngine();
  RectTransform* root_;
};

TEST_F(RectTransforms, ARootMeasuresItsRectangleFromItsSizeDelta) {
  // The pivot is the rectangle's origin: at half of 400 x 300 the lower left corner is at (-200,
  // -150), and at pivot (0, 0) it is the origin itself.
  EXPECT_EQ(root_->rect(), (Rect{-200, -150, 400, 300}));
  root_->SetPivot({0, 0});
  EXPECT_EQ(root_->rect(), (Rect{0, 0, 400, 300}));
}

TEST_F(RectTransforms, ChildRectanglesFollowAnchorsPivotPositionAndSize) {
  struct Case {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect own;     // relative to the child's pivot
    Rect inParent;
  };
  // A size is the anchors' span of the parent plus the size delta: the bottom band is 400 * 1 + 0
  // wide and 300 * 0 + 40 high. The second rectangle is the first one shifted by the pivot's place
  // in the parent: for the top right corner that is (200, 150) - (10, 10) = (190, 140), and 50
  // less on both axes gives (140, 90).
  const Case cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {100, 50}, {-50, -25, 100, 50},
       {-40, -5, 100, 50}},
      {"stretched with a margin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {-190, -140, 380, 280},
       {-190, -140, 380, 280}},
      {"top right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 50}, {-50, -50, 50, 50}, {140, 90, 50, 50}},
      {"bottom band", {0, 0}, {1, 0}, {0, 0}, {0, 5}, {0, 40}, {0, 0, 400, 40}, {-200, -145, 400, 40}},
      {"left edge, pivot at its right", {0, 0.5f}, {0, 0.5f}, {1, 0.5f}, {0, 0}, {30, 60}, {-30, -30, 30, 60},
       {-230, -30, 30, 60}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh child for each case, so no setting carries over from the one before.
    RectTransform* rt = Child();
    rt->SetAnchorMin(c.anchorMin);
    rt->SetAnchorMax(c.anchorMax);
    rt->SetPivot(c.pivot);
    rt->SetAnchoredPosition(c.anchoredPosition);
    rt->SetSizeDelta(c.sizeDelta);
    EXPECT_EQ(rt->rect(), c.own);
    EXPECT_EQ(rt->GetLocalRect(), c.inParent);
  }
}

TEST_F(RectTransforms, WorldCornersGoThroughTheHierarchysPlacementRotationAndScale) {
  root_->SetLocalPosition({100, 50, 0});
  root_->SetLocalScale({2, 2, 1});
  RectTransform* rt = Child();
  rt->SetAnchorMin({1, 1});
  rt->SetAnchorMax({1, 1});
  rt->SetPivot({1, 1});
  rt->SetAnchoredPosition({-10, -10});
  rt->SetSizeDelta({50, 50});
  // The pivot is at (190, 140) in the root. Scaled by 2 and moved by (100, 50) it lands on (480,
  // 330), and the 50 units of size become 100 in the world.
  const auto corners = rt->GetWorldCorners();
  // Bottom left, top left, top right, bottom right.
  EXPECT_EQ(corners[0], Vector3(380, 230, 0));
  EXPECT_EQ(corners[1], Vector3(380, 330, 0));
  EXPECT_EQ(corners[2], Vector3(480, 330, 0));
  EXPECT_EQ(corners[3], Vector3(480, 230, 0));

  rt->SetLocalEulerAngles({0, 0, 90});  // anticlockwise about its pivot, the top right corner
  const auto turned = rt->GetWorldCorners();
  // The corners keep their index when turned: the bottom left one was (-100, -100) from the pivot,
  // a quarter turn makes that (100, -100), so it is now at (580, 230). The comparison has a
  // tolerance because the rotation is not exact in floats.
  const Vector3 expected[] = {{580, 230, 0}, {480, 230, 0}, {480, 330, 0}, {580, 330, 0}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(turned[i].x, expected[i].x, 1e-3f) << i;
    EXPECT_NEAR(turned[i].y, expected[i].y, 1e-3f) << i;
  }
}

TEST_F(RectTransforms, ResizingTheParentKeepsChildrenOnTheirAnchors) {
  RectTransform* corner = Child();
  corner->SetAnchorMin({1, 1});
  corner->SetAnchorMax({1, 1});
  corner->SetAnchoredPosition({-10, -10});
  RectTransform* fill = Child();
  fill->SetAnchorMin({0, 0});
  fill->SetAnchorMax({1, 1});
  fill->SetSizeDelta({0, 0});
  RectTransform* grandchild = Child(fill);
  grandchild->SetAnchorMin({0, 0});
  grandchild->SetAnchorMax({0, 0});
  // The root's top right corner moves to (400, 300), which puts the corner child at (390, 290).
  // The grandchild sits on the lower left of the stretched child, so it only reaches (-400, -300)
  // if the resize carries through two levels.
  root_->SetSizeDelta({800, 600});
  EXPECT_EQ(corner->localPosition(), Vector3(390, 290, 0));
  EXPECT_EQ(corner->anchoredPosition(), Vector2(-10, -10));
  EXPECT_EQ(fill->rect().size(), Vector2(800, 600));
  EXPECT_EQ(grandchild->position(), Vector3(-400, -300, 0));
}

TEST_F(RectTransforms, ReparentingKeepsTheAnchoredPositionUnlessTheWorldPlacementIsKept) {
  RectTransform* other = Child();
  other->SetAnchorMin({0, 0});
  other->SetAnchorMax({0, 0});
  other->SetPivot({0, 0});
  other->SetSizeDelta({100, 100});  // its bottom left corner sits at the root's
  RectTransform* moved = GameObject::CreateUI("moved")->rectTransform();
  moved->SetAnchorMin({1, 1});
  moved->SetAnchorMax({1, 1});
  moved->SetAnchoredPosition({-5, -5});  // set before it has a rect parent
  moved->SetParent(other, false);
  // The parent's pivot is its lower left corner, so its top right is (100, 100), and the offset of
  // -5 gives 95.
  EXPECT_EQ(moved->localPosition(), Vector3(95, 95, 0));
  EXPECT_EQ(moved->anchoredPosition(), Vector2(-5, -5));
  const Vector3 world = moved->position();
  moved->SetParent(root_, true);
  EXPECT_EQ(moved->position(), world);
  // World (-105, -55), measured from the root's top right corner (200, 150).
  EXPECT_EQ(moved->anchoredPosition(), Vector2(-305, -205));
}

TEST_F(RectTransforms, MovesThroughTheTransformAreTakenIntoTheAnchoredPosition) {
  RectTransform* rt = Child();
  rt->SetAnchorMin({1, 1});
  rt->SetAnchorMax({1, 1});
  rt->SetPosition({150, 100, 0});  // the anchor reference is (200, 150)
  EXPECT_EQ(rt->anchoredPosition(), Vector2(-50, -50));
  // The anchored position of -50 is what stays: the right edge is now at 250, so x becomes 200,
  // while the unchanged height leaves y at 100.
  root_->SetSizeDelta({500, 300});  // the corner moves right by 50
  EXPECT_EQ(rt->position(), Vector3(200, 100, 0));
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// The unnamed namespace reopened here is the same one within this source file, so the fixture
// above is in reach.
TEST_F(RectTransforms, OffsetsMoveOneCornerAndSizesKeepTheAnchors) {
  RectTransform* rt = Child();
  rt->SetAnchorMin({0, 0});
  rt->SetAnchorMax({1, 1});
  rt->SetSizeDelta({0, 0});
  // Insets like a safe area: the lower left corner in by (10, 20), the upper
  // right in by (30, 40).
  rt->SetOffsetMin({10, 20});
  rt->SetOffsetMax({-30, -40});
  // The size is 400 - 10 - 30 by 300 - 20 - 40, and the lower left corner is (-200 + 10, -150 +
  // 20). Setting the upper offset must leave the lower one where it was.
  EXPECT_EQ(rt->GetLocalRect(), (Rect{-190, -130, 360, 240}));
  EXPECT_EQ(rt->offsetMin(), Vector2(10, 20));
  EXPECT_EQ(rt->offsetMax(), Vector2(-30, -40));
  // Axis 1 is the vertical one. The anchors still span all 300 units, so a height of 100 has to
  // come from a size delta of -200.
  rt->SetSizeWithCurrentAnchors(1, 100);
  EXPECT_EQ(rt->rect().height, 100);
  EXPECT_EQ(rt->anchorMax(), Vector2(1, 1));
}

}  // namespace
}  // namespace engine
