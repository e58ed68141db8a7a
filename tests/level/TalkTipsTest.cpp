// The talk box as the script's talk node fills it: lines shown in turn,
// typed out with the speaker's picture and the hero's emoji, and a fade-out
// that a new line takes back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/Player.h"
#include "level/TalkTips.h"
#include "tests/level/HudFixture.h"

namespace {

// A hero that notes the emoji bubbles it is asked to show.
class EmojiHero final : public Player {
 public:
  void ShowEmoji(const std::string& spriteName) override { emojis.push_back(spriteName); }
  bool isMecha() const override { return false; }
  float attackRange() const override { return 1; }
  void OnFireEvents(const std::string&) override {}
  std::vector<std::string> emojis;
};

class TalkTipsTest : public HudFixture {
 protected:
  void SetUp() override {
    HudFixture::SetUp();
    hero_ = engine::GameObject::Create("hero")->AddComponent<EmojiHero>();
    Player::SetActive(hero_);
  }
  static std::string Line() { return TalkTips::sLastTips->cctalkContent_Text()->text(); }
  static float Alpha() { return TalkTips::sLastTips->ccTalkTips_CanvasGroup()->alpha(); }

  EmojiHero* hero_ = nullptr;
};

TEST_F(TalkTipsTest, LinesQueuedInOneFrameShowInTurnThenTheBoxFadesAway) {
  TalkTips::Show("Over here!", "talk_icon_hero", "emoji_happy", 2);
  TalkTips::Show("Hurry.", "talk_icon_guide", "", 1);
  ASSERT_TRUE(TalkTips::sLastTips);
  engine::GameObject* box = TalkTips::sLastTips->gameObject();
  EXPECT_EQ(box->transform()->parent(), canvas_->transform());
  EXPECT_EQ(box->transform()->GetSiblingIndex(), 0);
  EXPECT_EQ(hero_->emojis, std::vector<std::string>{"emoji_happy"});
  Frames(10);
  EXPECT_FLOAT_EQ(Alpha(), 1);
  const std::string typing = Line();
  EXPECT_FALSE(typing.empty());
  EXPECT_LT(typing.size(), std::string("Over here!").size());
  Seconds(0.9f);
  EXPECT_EQ(Line(), "Over here!");
  EXPECT_EQ(TalkTips::sLastTips->ccicon_Image()->sprite()->name, "talk_icon_hero");

  Seconds(1);  // the first line's 2 s are up
  EXPECT_EQ(hero_->emojis, (std::vector<std::string>{"emoji_happy", ""}));  // an empty emoji hides the bubble
  EXPECT_EQ(TalkTips::sLastTips->ccicon_Image()->sprite()->name, "talk_icon_guide");
  Seconds(1);
  ASSERT_TRUE(TalkTips::sLastTips);
  EXPECT_EQ(Line(), "Hurry.");
  Seconds(0.2f);
  EXPECT_FALSE(TalkTips::sLastTips);
  EXPECT_EQ(hero_->emojis.back(), "");
  EXPECT_EQ(Errors(), 0);
}

TEST_F(TalkTipsTest, ALineDuringTheFadeOutKeepsTheBoxAndShowsNext) {
  TalkTips::Show("First.", "talk_icon_hero", "emoji_happy", 5);
  Seconds(1);
  const TalkTips* box = TalkTips::sLastTips.Get();
  TalkTips::Hide();
  Frames(4);
  EXPECT_LT(Alpha(), 1);
  TalkTips::Show("Second.", "talk_icon_hero", "emoji_sad", 2);
  Seconds(1);
  ASSERT_EQ(TalkTips::sLastTips.Get(), box);
  EXPECT_FLOAT_EQ(Alpha(), 1);
  EXPECT_EQ(Line(), "Second.");
  EXPECT_EQ(hero_->emojis.back(), "emoji_sad");

  TalkTips::Hide();
  Player::SetActive(nullptr);  // without a hero the box still goes
  TalkTips::Hide();
  Seconds(0.2f);
  EXPECT_FALSE(TalkTips::sLastTips);
  TalkTips::Hide();  // without a box: nothing
  EXPECT_EQ(Errors(), 0);
}

}  // namespace
