// A vertical scroll view dragged through the event system: movement,
// inertia, clamping, springing back, normalized positions, and the masks
// that clip its hits.
#include <gtest/gtest.h>

#include "UIFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace engine {
namespace {

class ScrollRectTest : public UIFixture {
 protected:
  // A 400 x 400 view in the middle of the screen over a 400 x 1200 list
  // whose top starts at the view's top; a background fills the screen.
  void SetUp() override {
    UIFixture::SetUp();
    canvas_ = MakeCanvas();
    background_ = MakeImage("background", canvas_, {0, 0}, {1080, 1920});
    Image* view = MakeImage("view", canvas_, {0, 0}, {400, 400});
    view->gameObject()->AddComponent<RectMask2D>();
    scroll_ = view->gameObject()->AddComponent<ScrollRect>();
    scroll_->SetHorizontal(false);
    Image* list = MakeImage("list", view, {0, 0}, {400, 1200});
    content_ = list->rectTransform();
    content_->SetAnchorMin({0.5f, 1});
    content_->SetAnchorMax({0.5f, 1});
    content_->SetPivot({0.5f, 1});
    content_->SetAnchoredPosition({0, 0});
    scroll_->SetContent(content_);
    Frames(1);
  }
  static Vector2 At(float y) { return {540, 960 + y}; }
  // Drags up from the view's centre by `step` a frame, `frames` times.
  void DragUp(float step, int frames, bool release = true) {
    Input::PressAt(At(0));
    Frames(1);
    for (int i = 1; i <= frames; ++i) {
      Input::DragTo(At(step * static_cast<float>(i)));
      Frames(1);
    }
    if (release) Input::ReleaseAt(At(step * static_cast<float>(frames)));
  }
  float y() const { return content_->anchoredPosition().y; }
  // Runs frames until the content rests; the number of frames run.
  int Settle() {
    int n = 0;
    for (float last = y() + 1; last != y() && n < 2000; ++n) {
      last = y();
      Frames(1);
    }
    return n;
  }

  Canvas* canvas_ = nullptr;
  Image* background_ = nullptr;
  ScrollRect* scroll_ = nullptr;
  RectTransform* content_ = nullptr;
};

TEST_F(ScrollRectTest, DraggingMovesTheContentFromWhereTheDragBegan) {
  DragUp(20, 5, false);
  // The drag begins at the first move (past the 10 px threshold); the
  // content follows the pointer from there.
  EXPECT_EQ(y(), 80);
  EXPECT_TRUE(scroll_->dragging());
  Input::DragTo(At(60));
  Frames(1);
  EXPECT_EQ(y(), 40);
  scroll_->SetInertia(false);
  Input::ReleaseAt(At(60));
  Frames(3);
  EXPECT_EQ(y(), 40);
  EXPECT_FALSE(scroll_->dragging());
}

TEST_F(ScrollRectTest, ReleasedContentGlidesOnAndSlowsToAStopTheSameWayEveryTime) {
  auto glide = [&] {
    content_->SetAnchoredPosition({0, 0});
    scroll_->StopMovement();
    Frames(1);
    DragUp(20, 4);
    Frames(1);
    const float released = y();
    const float speed = scroll_->velocity().y;
    EXPECT_GT(speed, 400);
    std::vector<float> steps;
    for (int i = 0; i < 20; ++i) {
      const float before = y();
      Frames(1);
      steps.push_back(y() - before);
    }
    // Each frame moves less than the one before.
    for (size_t i = 1; i < steps.size(); ++i) EXPECT_LT(steps[i], steps[i - 1]);
    Settle();
    EXPECT_EQ(scroll_->velocity(), Vector2(0, 0));
    EXPECT_GT(y(), released + speed * 0.4f);
    return y();
  };
  const float first = glide();
  EXPECT_EQ(glide(), first);
  // The glide is the speed over the decay's log rate, to within a frame.
  EXPECT_LT(first, 800);
}

TEST_F(ScrollRectTest, ClampedContentNeverLeavesAGap) {
  scroll_->SetMovementType(ScrollRect::MovementType::Clamped);
  // Pulled down past the top: it stays at the top.
  Input::PressAt(At(0));
  Input::DragTo(At(-30));
  Input::DragTo(At(-230));
  Frames(1);
  EXPECT_EQ(y(), 0);
  Input::ReleaseAt(At(-230));
  // Flung up past the bottom: it stops at the bottom.
  DragUp(300, 4);
  Settle();
  EXPECT_FLOAT_EQ(y(), 800);
  EXPECT_FLOAT_EQ(scroll_->verticalNormalizedPosition(), 0);
}

TEST_F(ScrollRectTest, ElasticContentStretchesPastAnEdgeAndSpringsBack) {
  Input::PressAt(At(0));
  Input::DragTo(At(-20));
  Input::DragTo(At(-220));
  Frames(1);
  // Pulled 200 past the top, it follows less than that.
  EXPECT_LT(y(), -10);
  EXPECT_GT(y(), -200);
  Input::ReleaseAt(At(-220));
  Seconds(0.5f);
  EXPECT_NEAR(y(), 0, 0.5f);
  Settle();
  EXPECT_NEAR(y(), 0, 0.01f);
  EXPECT_EQ(scroll_->velocity(), Vector2(0, 0));
}

TEST_F(ScrollRectTest, NormalizedPositionRunsFromTheBottomToTheTop) {
  std::vector<Vector2> reported;
  scroll_->onValueChanged.Add(this, [&](Vector2 p) { reported.push_back(p); });
  EXPECT_EQ(scroll_->verticalNormalizedPosition(), 1);
  scroll_->SetVerticalNormalizedPosition(0);
  EXPECT_EQ(y(), 800);
  scroll_->SetVerticalNormalizedPosition(0.25f);
  EXPECT_EQ(y(), 600);
  Frames(1);
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_FLOAT_EQ(reported[0].y, 0.25f);
  // Content shorter than the view counts as filling it from its top, so it
  // springs back there.
  content_->SetSizeDelta({400, 300});
  Settle();
  EXPECT_NEAR(y(), 0, 0.01f);
}

TEST_F(ScrollRectTest, ADragThatStartsOnAButtonScrollsAndDoesNotClick) {
  Image* cell = MakeImage("cell", content_, {0, 400}, {300, 100});  // in the middle of the view
  auto* button = cell->gameObject()->AddComponent<Button>();
  int clicks = 0;
  button->onClick.Add(this, [&] { ++clicks; });
  scroll_->SetInertia(false);
  DragUp(20, 3);
  Frames(1);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(y(), 40);
  Input::Tap(At(0));
  Frames(1);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollRectTest, MasksClipHitsToTheirRect) {
  EventSystem& events = EventSystem::current();
  // The list runs 1200 down from the view's top; below the view it is clipped.
  EXPECT_EQ(events.ObjectAt(At(0)), content_->gameObject());
  EXPECT_EQ(events.ObjectAt(At(-300)), background_->gameObject());
  scroll_->GetComponent<RectMask2D>()->SetPadding({0, 100, 0, 0});
  EXPECT_EQ(events.ObjectAt(At(-150)), background_->gameObject());
  scroll_->GetComponent<RectMask2D>()->SetEnabled(false);
  EXPECT_EQ(events.ObjectAt(At(-300)), content_->gameObject());
  // A mask clips the same way.
  scroll_->gameObject()->AddComponent<Mask>();
  EXPECT_EQ(events.ObjectAt(At(-300)), background_->gameObject());
  EXPECT_EQ(events.ObjectAt(At(-150)), content_->gameObject());
}

}  // namespace
}  // namespace engine
