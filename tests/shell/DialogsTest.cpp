// The toast, the message box and the busy overlay as the game shows them,
// on the repository's templates.
#include <gtest/gtest.h>

#include "UIKitFixture.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "shell/MessageBox.h"
#include "shell/Tips.h"
#include "shell/TovUtils.h"
#include "shell/WaittingDialog.h"

namespace {

using engine::GameObject;
using engine::Ref;

class DialogsTest : public UIKitFixture {
 protected:
  // Both helpers read through Tips::sLastTips, so they may only be called while a toast is alive.
  static float Alpha() { return Tips::sLastTips->ccTips_CanvasGroup()->alpha(); }
  static float X() { return Tips::sLastTips->transform()->localPosition().x; }
};

// The slide and the hide keep unscaled time; the fade-in keeps game time,
// so a toast shown while paused stays clear.
TEST_F(DialogsTest, APausedToastSlidesInAndHidesOnTimeButStaysClear) {
  engine::Time::SetTimeScale(0);
  Tips::Show("Not enough coins", 500, 32, 2);
  // The Ref is taken while the toast lives. It reads as false once the object is destroyed, even
  // after sLastTips no longer leads to it.
  const Ref<GameObject> toast = Tips::sLastTips->gameObject();
  EXPECT_FLOAT_EQ(X(), 128);
  EXPECT_FLOAT_EQ(toast->transform()->localPosition().y, 500);
  Seconds(0.3f);
  EXPECT_FLOAT_EQ(X(), 0);
  EXPECT_FLOAT_EQ(Alpha(), 0);
  // 0.3 + 1.9375 = 2.2375 s after Show the toast must still exist. The next 0.0625 s bring it to
  // 2.3 s, when it must be gone, so the 2 passed to Show is not the whole lifetime.
  Seconds(1.9375f);
  EXPECT_TRUE(toast);
  Seconds(0.0625f);
  EXPECT_FALSE(toast);
  EXPECT_FALSE(Tips::sLastTips);
}

TEST_F(DialogsTest, ASecondToastReusesTheFirstAndRestartsItsTimer) {
  Tips::Show("Short", 500, 32, 2);
  const Ref<GameObject> toast = Tips::sLastTips->gameObject();
  const float shortWidth = toast->rectTransform()->sizeDelta().x;
  Seconds(0.15f);
  EXPECT_FLOAT_EQ(Alpha(), 1);
  Seconds(0.85f);
  Tips::Show("A much longer notice than before", 300, 32, 2);
  // The second Show keeps the same object but starts over: alpha back to 0, x back to 128, and the
  // width measured again from the new label plus 64.
  EXPECT_EQ(Tips::sLastTips->gameObject(), toast.Get());
  EXPECT_FLOAT_EQ(Alpha(), 0);
  EXPECT_FLOAT_EQ(X(), 128);
  engine::Text* label = Tips::sLastTips->ccText_Text();
  EXPECT_FLOAT_EQ(toast->rectTransform()->sizeDelta().x, label->preferredWidth() + 64);
  EXPECT_GT(toast->rectTransform()->sizeDelta().x, shortWidth);
  EXPECT_FLOAT_EQ(toast->rectTransform()->sizeDelta().y, 64);
  // The first toast is 1 s old when it is replaced, so this point is 3.25 s after the first Show.
  // A timer that had not restarted would have removed the toast long before.
  Seconds(2.25f);
  EXPECT_TRUE(toast);
  Seconds(0.0625f);
  EXPECT_FALSE(toast);
}

TEST_F(DialogsTest, AToastWithoutARootCanvasIsLoggedAndSkipped) {
  // The canvas is destroyed immediately, so the Show in this same frame already finds no root
  // canvas.
  engine::DestroyImmediate(canvas_.Get());
  Tips::Show("Nowhere", 500, 32, 2);
  EXPECT_FALSE(Tips::sLastTips);
  EXPECT_TRUE(log_->Contains(engine::LogLevel::Warning, "no root canvas"));
}

class MessageBoxSizing : public DialogsTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(MessageBoxSizing, TheContentIsTheTextsHeightPlus100) {
  MessageBox* box = MessageBox::Create(GetParam());
  ASSERT_NE(box, nullptr);
  engine::Text* body = box->ccText_Text();
  EXPECT_EQ(body->text(), GetParam());
  const float height = box->ccContent()->rectTransform()->rect().height;
  // The 100 is added to the text's height whatever that is, so an empty text, which needs no
  // height, gives exactly 100.
  EXPECT_FLOAT_EQ(height, body->preferredHeight() + 100);
  if (std::string(GetParam()).empty()) {
    EXPECT_FLOAT_EQ(height, 100);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, MessageBoxSizing,
    ::testing::Values("", "One line.",
                      "A long agreement that wraps over many lines of the box, again and again, so that the "
                      "scroll view has something to scroll over. A long agreement that wraps over many lines "
                      "of the box, again and again, so that the scroll view has something to scroll over."),
    [](const auto& info) -> std::string {
      // The names GoogleTest prints may not hold spaces or punctuation, so each text is named by
      // its length instead.
      return std::string(info.param).empty() ? "Empty" : std::string(info.param).size() < 40 ? "OneLine" : "Long";
    });

TEST_F(DialogsTest, TheConfirmButtonClosesTheMessageBox) {
  MessageBox* box = MessageBox::Create("Terms");
  const Ref<GameObject> object = box->gameObject();
  Seconds(0.2f);
  ASSERT_TRUE(engine::Input::Click(box->ccconfirm()));
  // The click is given one frame to take effect before the Ref is read.
  Frames(1);
  EXPECT_FALSE(object);
  EXPECT_EQ(Errors(), 0);
}

TEST_F(DialogsTest, TheBusyOverlayIsOneAndFadesOutBeforeItGoes) {
  // Hiding with no overlay up must neither fail nor create one.
  WaittingDialog::Hide();
  EXPECT_FALSE(WaittingDialog::instance);
  WaittingDialog::Show();
  WaittingDialog::Show();
  ASSERT_TRUE(WaittingDialog::instance);
  EXPECT_EQ(TovUtils::RootCanvas()->gameObject(), canvas_.Get());
  engine::CanvasGroup* group = WaittingDialog::instance->mCanvasGroup;
  // With the time scale at 0, alpha can only reach 1 below if the fade runs on unscaled time.
  engine::Time::SetTimeScale(0);
  Seconds(0.3f);
  EXPECT_FLOAT_EQ(group->alpha(), 1);
  WaittingDialog::Hide();
  Seconds(0.15f);
  // Shown again during the fade-out: it stays.
  WaittingDialog::Show();
  // The last check shows that 0.3125 s are enough for a whole fade-out and removal. After 0.5 s a
  // hide that was still pending would therefore have taken the overlay away.
  Seconds(0.5f);
  ASSERT_TRUE(WaittingDialog::instance);
  EXPECT_FLOAT_EQ(group->alpha(), 1);
  const Ref<GameObject> overlay = WaittingDialog::instance->gameObject();
  WaittingDialog::Hide();
  Seconds(0.3125f);
  EXPECT_FALSE(overlay);
  EXPECT_FALSE(WaittingDialog::instance);
}

}  // namespace
