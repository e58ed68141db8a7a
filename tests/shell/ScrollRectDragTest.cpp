// A button inside a scroll view: a short wobble still clicks, a drag past the
// threshold scrolls the list instead.
#include <gtest/gtest.h>

#include "UIKitFixture.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "shell/SampleSound2D.h"
#include "shell/ScrollRectDrag.h"

namespace {

using engine::Input;
using engine::Vector2;

// Builds a 400 by 400 view over a list 1200 high with one clickable cell in it. The tests send a
// press, drag and release through the real input path, then compare the click count with the
// list's position.
class ScrollRectDragTest : public UIKitFixture {
 protected:
  void SetUp() override {
    UIKitFixture::SetUp();
    engine::GameObject* view = MakeImage("view", nullptr, {0, 0}, {400, 400})->gameObject();
    scroll_ = view->AddComponent<engine::ScrollRect>();
    scroll_->SetHorizontal(false);
    engine::GameObject* list = MakeUI("list", view, {0, 0}, {400, 1200});
    content_ = list->rectTransform();
    // Anchors and pivot sit at the top edge, so a position of 0 shows the top of the list and
    // scrolling down makes y grow.
    content_->SetAnchorMin({0.5f, 1});
    content_->SetAnchorMax({0.5f, 1});
    content_->SetPivot({0.5f, 1});
    content_->SetAnchoredPosition({0, 0});
    scroll_->SetContent(content_);
    engine::Image* cellImage = MakeImage("cell", list, {0, -200}, {300, 150});
    cell_ = cellImage->gameObject()->AddComponent<ScrollRectDrag>();
    cell_->targetGraphic = cellImage;
    cell_->onClick.Add(this, [this] { ++clicks_; });
    Frames(1);
    at_ = CentreOf(cellImage->gameObject());
  }
  // The move is made in two halves with a frame after each step, so a drag of 80 is seen at 40 and
  // then at 80 before the release.
  void DragBy(float dy) {
    Input::PressAt(at_);
    Frames(1);
    Input::DragTo(at_ + Vector2{0, dy / 2});
    Frames(1);
    Input::DragTo(at_ + Vector2{0, dy});
    Frames(1);
    Input::ReleaseAt(at_ + Vector2{0, dy});
    Frames(1);
  }
  engine::Ref<engine::ScrollRect> scroll_;
  engine::Ref<engine::RectTransform> content_;
  engine::Ref<ScrollRectDrag> cell_;
  Vector2 at_;
  int clicks_ = 0;
};

TEST_F(ScrollRectDragTest, AMoveBelowTheThresholdStillClicks) {
  DragBy(5);
  EXPECT_EQ(clicks_, 1);
  EXPECT_TRUE(SampleSound2D::IsEffectPlaying("1003"));
}

TEST_F(ScrollRectDragTest, ADragPastTheThresholdScrollsAndDoesNotClick) {
  // The test never assigns this reference; the cell has found the enclosing scroll view by itself.
  EXPECT_EQ(cell_->mMainScrollRect.Get(), scroll_.Get());
  DragBy(80);
  EXPECT_EQ(clicks_, 0);
  EXPECT_GT(content_->anchoredPosition().y, 0);
  EXPECT_FALSE(cell_->mTouched);
}

}  // namespace
