// The task banner as the script's task node drives it: it slides in and
// types the task, nudges while the task is open, takes a new task in place,
// and on completion ticks, turns green and leaves.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/RectTransform.h"
#include "level/TaskTips.h"
#include "tests/level/HudFixture.h"

namespace {

class TaskTipsTest : public HudFixture {
 protected:
  static TaskTips* Banner() { return TaskTips::sLastTips.Get(); }
  static engine::RectTransform* Background(TaskTips* tips) { return tips->ccbackground()->rectTransform(); }
  static std::string Task(TaskTips* tips) { return tips->ccText_Text()->text(); }
};

TEST_F(TaskTipsTest, ABannerSlidesInTypesItsTaskAndIsSizedToIt) {
  TaskTips::Show("Break the crate", "task_icon_crate");
  TaskTips* tips = Banner();
  ASSERT_TRUE(tips);
  EXPECT_EQ(tips->transform()->parent(), canvas_->transform());
  EXPECT_EQ(Background(tips)->anchoredPosition(), engine::Vector2(128, 0));
  EXPECT_FLOAT_EQ(tips->ccbackground_CanvasGroup()->alpha(), 0);
  Seconds(1.05f);
  EXPECT_EQ(Background(tips)->anchoredPosition(), engine::Vector2(0, 0));
  EXPECT_FLOAT_EQ(tips->ccbackground_CanvasGroup()->alpha(), 1);
  EXPECT_EQ(Task(tips), "Break the crate");
  EXPECT_FLOAT_EQ(Background(tips)->sizeDelta().x, tips->ccText_Text()->preferredWidth() + 260);
  EXPECT_EQ(tips->ccicon_Image()->sprite()->name, "task_icon_crate");

  // A second task on the live banner: new text, new width, tick hidden, no slide.
  const float shortWidth = Background(tips)->sizeDelta().x;
  tips->cccompletedTransform()->SetLocalScale(engine::Vector3(1));
  TaskTips::Show("Break every crate in the yard", "task_icon_target");
  EXPECT_EQ(Banner(), tips);
  EXPECT_EQ(Background(tips)->anchoredPosition(), engine::Vector2(0, 0));
  EXPECT_EQ(tips->cccompletedTransform()->localScale(), engine::Vector3(0));
  EXPECT_GT(Background(tips)->sizeDelta().x, shortWidth);
  Seconds(1.05f);
  EXPECT_EQ(Task(tips), "Break every crate in the yard");
  EXPECT_EQ(tips->ccicon_Image()->sprite()->name, "task_icon_target");
}

TEST_F(TaskTipsTest, TheBannerNudgesEverySixSecondsWhileTheTaskIsOpen) {
  TaskTips::Show("Find the key", "task_icon_crate");
  engine::RectTransform* banner = Banner()->gameObject()->rectTransform();
  const engine::Vector2 rest = banner->anchoredPosition();
  Seconds(4.9f);
  EXPECT_EQ(banner->anchoredPosition(), rest);
  Seconds(0.2f);
  EXPECT_NE(banner->anchoredPosition(), rest);
  Seconds(0.95f);  // the nudge is over at 6 s
  EXPECT_EQ(banner->anchoredPosition(), rest);
  Seconds(5.1f);
  EXPECT_NE(banner->anchoredPosition(), rest);
}

TEST_F(TaskTipsTest, CompletingTicksFlashesGreenAndLeavesWhileANewBannerMayCome) {
  TaskTips::Complete();  // without a banner: nothing
  TaskTips::Show("Find the key", "task_icon_crate");
  const engine::Ref<TaskTips> done(Banner());
  Seconds(1);
  TaskTips::Complete();
  EXPECT_FALSE(Banner());
  Seconds(0.8f);
  EXPECT_EQ(done->cccompletedTransform()->localScale(), engine::Vector3(1));
  const engine::Color green{29 / 255.0f, 165 / 255.0f, 138 / 255.0f, 1};
  EXPECT_EQ(done->ccbackground_Image()->color(), green);  // five legs end on green
  EXPECT_FLOAT_EQ(done->ccbackground_CanvasGroup()->alpha(), 1);

  TaskTips::Show("Open the gate", "task_icon_target");
  EXPECT_NE(Banner(), done.Get());
  Seconds(1.4f);  // 2.2 s after completing: faded and slid away, not yet gone
  ASSERT_TRUE(done);
  EXPECT_FLOAT_EQ(done->ccbackground_CanvasGroup()->alpha(), 0);
  EXPECT_FLOAT_EQ(Background(done.Get())->anchoredPosition().x, -128);
  Seconds(0.35f);
  EXPECT_FALSE(done);
  EXPECT_TRUE(Banner());
  EXPECT_EQ(Errors(), 0);
}

}  // namespace
