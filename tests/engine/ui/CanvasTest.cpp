// Root canvases over the screen: scale factor from the scaler, size in UI
// units, mapping to pixels, and the sorting order nested canvases inherit.
#include <gtest/gtest.h>

#include "UIFixture.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {
namespace {

using CanvasTest = UIFixture;

TEST_F(CanvasTest, TheScalerMatchesWidthHeightOrABlendOnALogScale) {
  struct Case {
    Vector2 screen, reference;
    float match, factor;
  };
  const Case cases[] = {
      {{1080, 1920}, {720, 1280}, 0, 1.5f},
      {{1080, 1920}, {720, 1280}, 1, 1.5f},
      {{1080, 1920}, {1080, 1080}, 0, 1},
      {{1080, 1920}, {1080, 1080}, 1, 1920.0f / 1080},
      // Half way on a log scale: the geometric mean of 1 and 16/9.
      {{1080, 1920}, {1080, 1080}, 0.5f, 4.0f / 3},
      {{750, 1334}, {1500, 1334}, 0.5f, 0.70710677f},
  };
  Canvas* canvas = MakeCanvas();
  auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
  for (const Case& c : cases) {
    Screen::SetResolution(static_cast<int>(c.screen.x), static_cast<int>(c.screen.y));
    scaler->SetReferenceResolution(c.reference);
    scaler->SetMatchWidthOrHeight(c.match);
    Frames(1);
    EXPECT_NEAR(canvas->scaleFactor(), c.factor, 1e-5f);
    // The root is the screen in UI units, and its corners are the screen's pixels.
    const RectTransform* rt = canvas->gameObject()->rectTransform();
    EXPECT_NEAR(rt->rect().width, c.screen.x / c.factor, 1e-2f);
    EXPECT_NEAR(rt->rect().height, c.screen.y / c.factor, 1e-2f);
    const auto corners = RectTransformUtility::ScreenCorners(rt);
    EXPECT_NEAR(corners[0].x, 0, 1e-2f);
    EXPECT_NEAR(corners[0].y, 0, 1e-2f);
    EXPECT_NEAR(corners[2].x, c.screen.x, 1e-2f);
    EXPECT_NEAR(corners[2].y, c.screen.y, 1e-2f);
  }
}

TEST_F(CanvasTest, ARootCanvasCoversTheScreenAsSoonAsItIsEnabled) {
  Screen::SetResolution(800, 600);
  Canvas* canvas = MakeCanvas();
  GameObject* corner = MakeUI("corner", canvas, {0, 0}, {10, 10});
  RectTransform* rt = corner->rectTransform();
  rt->SetAnchorMin({1, 1});
  rt->SetAnchorMax({1, 1});
  rt->SetPivot({1, 1});
  rt->SetAnchoredPosition({0, 0});
  EXPECT_EQ(CentreOf(corner), Vector2(795, 595));
  // A later change of resolution is followed at the next frame.
  Screen::SetResolution(400, 300);
  Frames(1);
  EXPECT_EQ(CentreOf(corner), Vector2(395, 295));
}

TEST_F(CanvasTest, NestedCanvasesSortWithTheirParentUnlessTheyOverride) {
  Canvas* root = MakeCanvas("root", 5);
  GameObject* inner = MakeUI("inner", root);
  auto* nested = inner->AddComponent<Canvas>();
  nested->SetSortingOrder(20);
  GameObject* deeper = MakeUI("deeper", inner);
  auto* deepest = deeper->AddComponent<Canvas>();
  EXPECT_EQ(nested->effectiveSortingOrder(), 5);
  EXPECT_EQ(deepest->effectiveSortingOrder(), 5);
  nested->SetOverrideSorting(true);
  EXPECT_EQ(nested->effectiveSortingOrder(), 20);
  EXPECT_EQ(deepest->effectiveSortingOrder(), 20);
  EXPECT_EQ(deepest->rootCanvas(), root);
  EXPECT_FALSE(nested->isRootCanvas());
  // A nested canvas is not driven over the screen.
  EXPECT_EQ(inner->rectTransform()->rect().size(), Vector2(100, 100));
}

TEST_F(CanvasTest, ACameraCanvasMapsThroughItsCamera) {
  GameObject* eye = GameObject::Create("eye");
  auto* camera = eye->AddComponent<Camera>();
  eye->transform()->SetPosition({3, 2, -10});
  Canvas* canvas = MakeCanvas();
  canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
  canvas->SetWorldCamera(camera);
  canvas->SetPlaneDistance(5);
  Frames(1);
  GameObject* middle = MakeUI("middle", canvas, {0, 0}, {100, 100});
  GameObject* right = MakeUI("right", canvas, {440, 0}, {200, 100});
  const Vector2 c = CentreOf(middle);
  EXPECT_NEAR(c.x, 540, 0.05f);
  EXPECT_NEAR(c.y, 960, 0.05f);
  // One UI unit is one pixel at scale 1, wherever the canvas sits.
  const auto corners = RectTransformUtility::ScreenCorners(right->rectTransform());
  EXPECT_NEAR(corners[2].x - corners[0].x, 200, 0.05f);
  EXPECT_NEAR(corners[2].x, 1080, 0.05f);
  EXPECT_NEAR(canvas->transform()->position().z, -5, 1e-4f);
}

}  // namespace
}  // namespace engine
