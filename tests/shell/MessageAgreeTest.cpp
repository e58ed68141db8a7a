// The privacy consent box tapped as a player would: agreeing is stored and
// goes on; disagreeing quits and leaves the flag alone.
#include <gtest/gtest.h>

#include "UIKitFixture.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"
#include "shell/MessageAgree.h"
#include "shell/SampleSound2D.h"
#include "shell/TovUtils.h"

namespace {

using engine::GameObject;
using engine::Input;

class MessageAgreeTest : public UIKitFixture {
 protected:
  MessageAgree* Open() {
    // With a stored agreement Create makes no box, so the lookup by name finds none and Open
    // returns null.
    MessageAgree::Create("Our privacy policy.", canvas_->transform(), [this] { ++agreedCalls_; });
    GameObject* box = TovUtils::FindGameObjectByNameInAllChildren(canvas_.Get(), "MessageAgree");
    return box ? box->GetComponent<MessageAgree>() : nullptr;
  }
  int agreedCalls_ = 0;
};

TEST_F(MessageAgreeTest, AStoredAgreementCallsBackAtOnceWithoutABox) {
  MessageAgree::SetAgreed(true);
  EXPECT_EQ(Open(), nullptr);
  // Create calls back before it returns: no frame is stepped between it and this count.
  EXPECT_EQ(agreedCalls_, 1);
}

TEST_F(MessageAgreeTest, AgreeingStoresOneAndGoesOn) {
  engine::Prefs::SetInt("MessageAgree_agreed", 2);  // not 1: not agreed
  MessageAgree* box = Open();
  ASSERT_NE(box, nullptr);
  EXPECT_FLOAT_EQ(box->ccContent()->rectTransform()->rect().height, box->ccText_Text()->preferredHeight() + 100);
  // Kept apart from box because the box is gone after the frame; the reference then tests false
  // instead of dangling.
  const engine::Ref<GameObject> object = box->gameObject();
  ASSERT_TRUE(Input::Click(box->ccconfirm()));
  Frames(1);
  EXPECT_EQ(agreedCalls_, 1);
  EXPECT_FALSE(object);
  EXPECT_EQ(engine::Prefs::store()->GetInt("MessageAgree_agreed"), 1);
  EXPECT_TRUE(SampleSound2D::IsEffectPlaying("1003"));
}

TEST_F(MessageAgreeTest, DisagreeingQuitsWithTheFlagUnsetAndNoClickSound) {
  MessageAgree* box = Open();
  ASSERT_NE(box, nullptr);
  ASSERT_TRUE(Input::Click(box->ccdisagree()));
  // Step returns false once the application has been asked to quit.
  EXPECT_FALSE(engine().Step(kDt));
  EXPECT_TRUE(log_->Contains(engine::LogLevel::Error, "DisagreeAndQuit"));
  EXPECT_EQ(agreedCalls_, 0);
  EXPECT_FALSE(MessageAgree::agreed());
  // agreed() is also false for a stored value such as 2, so only the missing key shows that
  // disagreeing wrote nothing.
  EXPECT_FALSE(engine::Prefs::HasKey("MessageAgree_agreed"));
  EXPECT_FALSE(SampleSound2D::IsEffectPlaying("1003"));
}

}  // namespace
