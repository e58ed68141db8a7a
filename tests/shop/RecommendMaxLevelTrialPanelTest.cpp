// The max-level trial offer tapped as a player would: an owned weapon's
// values now beside its last level's, an unowned one's last level alone,
// and exactly one answer per offer.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "WeaponOfferFixture.h"
#include "engine/ui/RectTransform.h"
#include "shop/RecommendMaxLevelTrialPanel.h"

namespace {

// Opens the offer for owned and unowned weapons and checks its rows, then follows its answer
// through video, decline and failure. Open passes every answer to Record, which fills both
// answers_ and steps_; the second also takes the closing, so order can be checked and not just the
// outcome. An offer is answered by a watched video or by the decline button, and a failed video
// leaves it open for another try.
class MaxLevelTrial : public WeaponOfferFixture {
 protected:
  RecommendMaxLevelTrialPanel* Open(ShopData* weapon) {
    RecommendMaxLevelTrialPanel::Create(weapon, [this](bool trial) { Record(trial); });
    Frames(1);
    return OpenPanel<RecommendMaxLevelTrialPanel>();
  }
  // This reads the child's own switch, whatever the state of the nodes above it.
  static bool Shown(const engine::GameObject* row, const char* child) {
    return TovUtils::FindGameObjectByName(row, child)->activeSelf();
  }
};

TEST_F(MaxLevelTrial, AnOwnedWeaponShowsItsValuesNowBesideItsLastLevels) {
  ShopData* weapon = Primary(0);
  // Taking the weapon and upgrading it twice brings it to level 3. The last level is 10, and
  // attack goes from 13 to 23.5 between them.
  weapon->Get("gem");
  weapon->Upgrade("test");
  weapon->Upgrade("test");
  RecommendMaxLevelTrialPanel* panel = Open(weapon);
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->cctitleName_Text()->text(), "Max-level trial");
  ASSERT_TRUE(panel->ccattrNode()->activeSelf());
  EXPECT_EQ(RowText(panel->ccattrNode()), "Lv.3");
  EXPECT_EQ(RowText(panel->ccattrNode(), "maxDesc"), "10");
  EXPECT_EQ(RowText(panel->ccattrNode2()), "Attack: 13");
  EXPECT_EQ(RowText(panel->ccattrNode2(), "maxDesc"), "23.5");
  EXPECT_EQ(RowText(panel->ccattrNode3()), "Fire rate: 8.48/s");
  EXPECT_EQ(RowText(panel->ccattrNode3(), "maxDesc"), "10.16");
  EXPECT_TRUE(Shown(panel->ccattrNode3(), "next"));
  // The first row holds the level, and a primary weapon has two attributes, so three rows are used
  // and the fourth stays hidden.
  EXPECT_FALSE(panel->ccattrNode4()->activeSelf());
  EXPECT_EQ(Errors(), 0);
}

TEST_F(MaxLevelTrial, AnUnownedWeaponShowsOnlyItsLastLevelsValuesLeftAligned) {
  RecommendMaxLevelTrialPanel* panel = Open(Skill(0));
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->cctitleName_Text()->text(), "Try it at max level");
  // The level row compares now with later, which means nothing for a weapon not owned yet. The
  // skill's three attributes therefore sit in rows two to four.
  EXPECT_FALSE(panel->ccattrNode()->activeSelf());
  EXPECT_EQ(panel->ccattributeNode()->rectTransform()->anchoredPosition(), (engine::Vector2{250, 0}));
  const std::vector<std::string> expected = {"Attack: 117.5", "Energy recovery: 6.8/s", "Energy per kill: 10"};
  std::vector<std::string> rows;
  for (engine::GameObject* row : {panel->ccattrNode2(), panel->ccattrNode3(), panel->ccattrNode4()}) {
    ASSERT_TRUE(row->activeSelf());
    rows.push_back(RowText(row));
    // With no current value to compare, the row's "next" and "maxDesc" parts go, and the last
    // level's value moves into "attDesc", the text that holds the current value for an owned
    // weapon.
    EXPECT_FALSE(Shown(row, "next"));
    EXPECT_FALSE(Shown(row, "maxDesc"));
    EXPECT_EQ(TovUtils::FindComponent<engine::Text>(row, "attDesc")->alignment(), engine::TextAnchor::MiddleLeft);
  }
  EXPECT_EQ(rows, expected);
}

TEST_F(MaxLevelTrial, AWatchedVideoAnswersTrueOnceAndAFailedOneAnswersNothing) {
  RecommendMaxLevelTrialPanel* panel = Open(Primary(1));
  ASSERT_TRUE(panel);
  // By now the decline button has appeared, so when it ignores the tap below, the pending video is
  // the cause.
  Seconds(2.2f);
  Tap(panel->ccgetfree());
  EXPECT_EQ(VideoPlacements(), std::vector<std::string>{"reward_maxlevel_weapontrial"});
  TryTap(panel->ccnothanks());
  EXPECT_TRUE(answers_.empty()) << "the decline waits for the pending video";
  EndVideo(false);
  EXPECT_TRUE(answers_.empty());
  ASSERT_TRUE(OpenPanel<RecommendMaxLevelTrialPanel>());

  // The same open offer is used again: the failure must have given the video button back.
  Tap(panel->ccgetfree());
  EndVideo(true);
  EXPECT_EQ(answers_, std::vector<bool>{true});
  EXPECT_FALSE(OpenPanel<RecommendMaxLevelTrialPanel>());
  EXPECT_EQ(PopupPanel::sPopupCount, 0);
}

TEST_F(MaxLevelTrial, EachAnswerComesBeforeTheOfferCloses) {
  for (const bool watch : {true, false}) {
    SCOPED_TRACE(watch ? "watched" : "declined");
    // Both passes share the fixture, so the steps of the first would otherwise stand before those
    // of the second.
    steps_.clear();
    RecommendMaxLevelTrialPanel* panel = Open(Primary(1));
    ASSERT_TRUE(panel);
    // The listener has to be added before the tap, since the tap on decline closes the offer.
    WatchClose(panel);
    Seconds(2.2f);
    Tap(watch ? panel->ccgetfree() : panel->ccnothanks());
    if (watch) EndVideo(true);
    // The answer must come first, so that whoever receives it still finds the offer open; "closed"
    // appearing once also rules out a second closing.
    EXPECT_EQ(steps_, (std::vector<std::string>{watch ? "answer true" : "answer false", "closed"}));
  }
}

TEST_F(MaxLevelTrial, AnAnswerThatFailsStillClosesTheOffer) {
  // The exception comes from the receiver of the answer, after the button has done its part. The
  // offer must close and leave the popup count at 0 regardless.
  RecommendMaxLevelTrialPanel::Create(Primary(1), [](bool) { throw std::runtime_error("the level cannot start"); });
  Frames(1);
  RecommendMaxLevelTrialPanel* panel = OpenPanel<RecommendMaxLevelTrialPanel>();
  ASSERT_TRUE(panel);
  Seconds(2.2f);
  Tap(panel->ccnothanks());
  EXPECT_FALSE(OpenPanel<RecommendMaxLevelTrialPanel>());
  EXPECT_EQ(PopupPanel::sPopupCount, 0);
}

TEST_F(MaxLevelTrial, TheLateDeclineAnswersFalseOnce) {
  RecommendMaxLevelTrialPanel* panel = Open(Primary(1));
  ASSERT_TRUE(panel);
  // At 1.9 seconds the tap must give no answer; 0.3 seconds later it gives exactly one.
  Seconds(1.9f);
  TryTap(panel->ccnothanks());
  EXPECT_TRUE(answers_.empty()) << "the decline button is not there yet";
  Seconds(0.3f);
  Tap(panel->ccnothanks());
  EXPECT_EQ(answers_, std::vector<bool>{false});
  EXPECT_FALSE(OpenPanel<RecommendMaxLevelTrialPanel>());
}

TEST_F(MaxLevelTrial, AnOfferThatCannotOpenDeclinesAtOnce) {
  // Without a weapon there is nothing to offer, yet the callback must still be called, with false,
  // because its caller waits for an answer.
  RecommendMaxLevelTrialPanel::Create(nullptr, [this](bool trial) { Record(trial); });
  Frames(1);
  EXPECT_EQ(answers_, std::vector<bool>{false});
  EXPECT_FALSE(OpenPanel<RecommendMaxLevelTrialPanel>());
  EXPECT_EQ(PopupPanel::sPopupCount, 0);
}

}  // namespace
