// The video page: reward and play timers, skip, ending card, feedback,
// sound, focus pause, and the package download of a package ad.
#include <filesystem>
#include <fstream>

#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "promo/MoreGameGroup.h"
#include "promo/MoreGameManager.h"
#include "promo/MoreGameUrlResObject.h"
#include "promo/MoreGameViewVideo.h"
#include "support/PromoTest.h"

namespace promotest {
namespace {

using engine::GameObject;
using engine::Json;
using testsupport::PromoService;

// Fixture for the full video page. PageAd supplies everything the page needs, ShowReward opens it
// as a reward video and collects the results in rewards_, and the remaining helpers find nodes,
// press buttons and read the countdown text by name.
class MoreGameVideoPage : public testsupport::PromoTest {
 protected:
  // The info is taken by value because the tip texts are added to the caller's settings here.
  // Timings are left to each test, so an absent duration or delay is really absent.
  Json PageAd(const std::string& format, Json info, const std::string& target = "Url",
              const std::string& url = "https://maker.example/game") {
    Json material = Material(Json::array());
    // The clip is longer than any duration used in these tests, so a page ends through its play
    // timer and not because the video ran out.
    ServeVideo(material, "clip", 60);
    material["icon"] = ServeImage("icon", 16, 16);
    material["ending"] = {{"background", ServeImage("end", 32, 16)}, {"star", "3.5"}, {"comments", "Loved it"}};
    material["buttonText"] = {{"initial", "Get"}, {"downloading", "Loading"}, {"completed", "Install"}};
    info["closeTips"] = "Reward in {0}s";
    info["skipTips"] = "Skip {0}";
    info["completeTips"] = "Reward granted";
    return Ad(format, material, info, target, url);
  }
  // The result is null if the page closed while opening. Each callback adds one entry to rewards_,
  // so comparing the whole list also catches a reward reported twice.
  MoreGameViewVideo* ShowReward(const Json& info) {
    group_ = ReadyGroup("video", PageAd("RewardVideo", info));
    MoreGameManager::Instance()->ShowRewardVideo([this](bool got) { rewards_.push_back(got); });
    return MoreGameViewVideo::active.Get();
  }
  // The lookup also reaches nodes that are switched off, which the tests need in order to check
  // that a button is hidden.
  GameObject* Node(MoreGameViewVideo* page, const char* name) { return page->FindAll(name); }
  std::string Indicator(MoreGameViewVideo* page) {
    return Node(page, "IndicateText")->GetComponent<engine::Text>()->text();
  }
  // The event is raised directly, so the handler runs even if the node is hidden and a player
  // could not press it.
  void Click(MoreGameViewVideo* page, const char* name) {
    Node(page, name)->GetComponent<engine::Button>()->onClick.Raise();
  }
  // The distinct indicator texts over `seconds`.
  std::vector<std::string> Watch(MoreGameViewVideo* page, float seconds) {
    std::vector<std::string> seen;
    for (int f = 0; f < static_cast<int>(seconds * 64); ++f) {
      Frames(1);
      const std::string text = Indicator(page);
      if (seen.empty() || seen.back() != text) seen.push_back(text);
    }
    return seen;
  }

  MoreGameGroup* group_ = nullptr;
  std::vector<bool> rewards_;
};

TEST_F(MoreGameVideoPage, ARewardVideoCountsDownOffersTheSkipAndASkipForfeitsTheReward) {
  // The skip opens after 5 seconds, when 10 of the 15 are left. The indicator then changes its
  // wording but keeps counting the same time, so 10 appears under both texts, and after 7 seconds
  // it stands at 8.
  MoreGameViewVideo* page = ShowReward({{"duration", 30}, {"rewardDelay", 15}, {"closableDelay", 5}});
  ASSERT_TRUE(page);
  EXPECT_EQ(engine::AudioListener::volume(), 0);
  EXPECT_TRUE(Node(page, "Sound")->activeSelf());
  EXPECT_FALSE(Node(page, "Close")->activeSelf());
  EXPECT_EQ(Watch(page, 7),
            (std::vector<std::string>{"Reward in 15s", "Reward in 14s", "Reward in 13s", "Reward in 12s",
                                      "Reward in 11s", "Reward in 10s", "Skip 10", "Skip 9", "Skip 8"}));
  // The indicator doubles as the skip button once the skip is offered. Using it jumps to the
  // ending card, hides the indicator and gives up the reward.
  Click(page, "Indicate");
  EXPECT_EQ(page->mState, MoreGameViewVideo::state::ending);
  EXPECT_TRUE(Node(page, "EndingPage")->activeSelf());
  EXPECT_FALSE(Node(page, "Indicate")->activeSelf());
  EXPECT_FALSE(page->rewardsHasGetted());
  // The close button grows into place, and two seconds are enough for it to reach full size.
  Seconds(2);
  EXPECT_EQ(Node(page, "Close")->transform()->localScale(), engine::Vector3(1, 1, 1));
  Click(page, "Close");
  // The result is delivered when the page closes, not at the moment of the skip.
  EXPECT_EQ(rewards_, (std::vector<bool>{false}));
  EXPECT_FALSE(MoreGameViewVideo::active);
  EXPECT_EQ(engine::AudioListener::volume(), 1);
  EXPECT_EQ(heard_, (std::vector<std::string>{"full on", "full off"}));
}

TEST_F(MoreGameVideoPage, WatchedToItsRewardThePageGrantsItAndEndsOnTheEndingCard) {
  MoreGameViewVideo* page = ShowReward({{"duration", 30}, {"rewardDelay", 15}, {"closableDelay", 5}});
  ASSERT_TRUE(page);
  // Slightly more than the reward delay. From here on the reward is kept, whichever way the page
  // ends.
  Seconds(15.1f);
  EXPECT_TRUE(page->rewardsHasGetted());
  EXPECT_EQ(Indicator(page), "Reward granted");
  EXPECT_TRUE(Node(page, "Close")->activeSelf());
  // Gives the indicator time to slide to its new position and the close button time to grow.
  Seconds(1.5f);
  EXPECT_EQ(Node(page, "Indicate")->rectTransform()->anchoredPosition().x, -130);
  EXPECT_EQ(Node(page, "Close")->transform()->localScale(), engine::Vector3(1, 1, 1));
  // Together with the earlier waits this makes 30.6 seconds, past the 30-second duration. Unlike
  // after a skip, the indicator stays visible, since it now says that the reward was granted.
  Seconds(14);
  EXPECT_EQ(page->mState, MoreGameViewVideo::state::ending);
  EXPECT_TRUE(Node(page, "Indicate")->activeSelf());
  EXPECT_FALSE(Node(page, "Sound")->activeSelf());
  EXPECT_TRUE(page->videoPlayer->isPaused());
  Click(page, "Close");
  EXPECT_EQ(rewards_, (std::vector<bool>{true}));
}

TEST_F(MoreGameVideoPage, RewardDelaysAreLimitedToThePlayTime) {
  struct Case {
    int rewardDelay;
    float rewardedAfter;
  };
  // A delay of 0 is met on the first frame, and 50 is cut down to the duration of 10. Each case
  // stops one frame short, expects no reward, then runs that frame and expects it; for the first
  // case this means checking before any frame has run.
  for (const Case& c : {Case{0, 1.0f / 64}, Case{50, 10.0f + 1.0f / 64}}) {
    RestartEngine();
    rewards_.clear();
    MoreGameViewVideo* page = ShowReward({{"duration", 10}, {"rewardDelay", c.rewardDelay}, {"closableDelay", -1}});
    ASSERT_TRUE(page);
    Seconds(c.rewardedAfter - 1.0f / 64);
    EXPECT_FALSE(page->rewardsHasGetted()) << c.rewardDelay;
    Frames(1);
    EXPECT_TRUE(page->rewardsHasGetted()) << c.rewardDelay;
  }
}

TEST_F(MoreGameVideoPage, AnInterstitialCountsItsPlayTimeAndNeverRewards) {
  group_ = ReadyGroup("video", PageAd("Interstitial", {{"duration", 10}, {"closableDelay", -1}}));
  int closed = 0;
  // An interstitial has no reward to wait for, so the indicator counts the play time of 10 seconds
  // instead, using the same closing text.
  MoreGameManager::Instance()->ShowInterstitial([&] { ++closed; });
  MoreGameViewVideo* page = MoreGameViewVideo::active.Get();
  ASSERT_TRUE(page);
  // The one page kind serves both formats.
  MoreGameManager::Instance()->ShowRewardVideo([this](bool got) { rewards_.push_back(got); });
  EXPECT_EQ(rewards_, (std::vector<bool>{false}));
  const std::vector<std::string> seen = Watch(page, 4);
  EXPECT_EQ(seen.front(), "Reward in 10s");
  EXPECT_EQ(seen.back(), "Reward in 6s");
  EXPECT_FALSE(Node(page, "Close")->activeSelf());
  // With closableDelay at -1 the indicator remains a plain countdown and its click is ignored.
  Click(page, "Indicate");  // no skip is offered
  EXPECT_NE(page->mState, MoreGameViewVideo::state::ending);
  // The same button has two meanings: during the video it leads to the ending card, and only there
  // does it close the page and run the callback.
  Click(page, "Close");  // before the end: to the ending
  EXPECT_EQ(page->mState, MoreGameViewVideo::state::ending);
  EXPECT_FALSE(Node(page, "Indicate")->activeSelf());
  EXPECT_FALSE(page->rewardsHasGetted());
  Click(page, "Close");
  EXPECT_EQ(closed, 1);
}

TEST_F(MoreGameVideoPage, FeedbackPausesTheCountdownAndIsTakenOnce) {
  MoreGameViewVideo* page = ShowReward({{"duration", 30}, {"rewardDelay", 15}});
  ASSERT_TRUE(page);
  Seconds(1);
  // The text is kept to compare against. It must not move while the feedback page is open, even
  // though three seconds pass.
  const std::string before = Indicator(page);
  Click(page, "Feedback");
  EXPECT_TRUE(Node(page, "FeedbackPage")->activeSelf());
  Seconds(3);
  EXPECT_EQ(Indicator(page), before);
  EXPECT_TRUE(page->videoPlayer->isPaused());
  // The second entry of the list is chosen; its wording is what the service must receive further
  // down.
  GameObject* item = Node(page, "FeedbackPageItems")->transform()->GetChild(1)->gameObject();
  item->GetComponent<engine::Button>()->onClick.Raise();
  EXPECT_FALSE(Node(page, "FeedbackPage")->activeSelf());
  // Once an answer is given the feedback button disappears, which is what limits it to one per
  // page, and the sound button is moved.
  EXPECT_FALSE(Node(page, "Feedback")->activeSelf());
  EXPECT_EQ(Node(page, "Sound")->rectTransform()->anchoredPosition(), engine::Vector2(100, 0));
  EXPECT_FALSE(page->pause());
  // The thank-you frame is fully visible at first and after one second, and gone 2.1 seconds after
  // the choice.
  auto* tips = Node(page, "TipsFrame")->GetComponent<engine::CanvasGroup>();
  EXPECT_EQ(tips->alpha(), 1);
  Seconds(1);
  EXPECT_EQ(tips->alpha(), 1);
  Seconds(1.1f);
  EXPECT_EQ(tips->alpha(), 0);
  Settle();
  const auto feedback = service_->Bodies(PromoService::kFeedback);
  ASSERT_EQ(feedback.size(), 1u);
  EXPECT_EQ(feedback[0]["content"], "Seen it too often");
  // The countdown has been running again since the choice, so its text must have moved on from the
  // stored one.
  Seconds(1);
  EXPECT_NE(Indicator(page), before);
}

TEST_F(MoreGameVideoPage, TheEndingCardShowsTheRatingAsStars) {
  MoreGameViewVideo* page = ShowReward({{"duration", 30}});
  ASSERT_TRUE(page);
  // The card is filled when the page opens, so it can be read while the video is still playing and
  // the card is hidden.
  GameObject* frame = Node(page, "EndingFrame");
  EXPECT_EQ(MoreGameView::FindComponent<engine::Text>(frame, "score")->text(), "3.5");
  EXPECT_EQ(MoreGameView::FindComponent<engine::Text>(frame, "comment")->text(), "Loved it");
  std::vector<float> fills;
  // The fill image is the first child of each star. Every star takes its share of the rating,
  // limited to 0 to 1: for 3.5 the fourth gets 3.5 - 3 = 0.5 and the fifth nothing.
  for (engine::Transform* star : MoreGameView::Find(frame, "stars")->transform()->children())
    fills.push_back(star->GetChild(0)->gameObject()->GetComponent<engine::Image>()->fillAmount());
  EXPECT_EQ(fills, (std::vector<float>{1, 1, 1, 0.5f, 0}));
  EXPECT_TRUE(MoreGameView::FindComponent<engine::RawImage>(frame, "appicon")->texture());
}

TEST_F(MoreGameVideoPage, LosingTheFocusPausesAndAGainWithoutALossChangesNothing) {
  MoreGameViewVideo* page = ShowReward({{"duration", 30}, {"rewardDelay", 15}});
  ASSERT_TRUE(page);
  // Pauses are counted. Regaining a focus that was not lost must leave the count at 0, because a
  // count below zero would swallow the next real pause.
  engine().PostFocus(true);
  Frames(1);
  EXPECT_EQ(page->mPauseTimes, 0);
  engine().PostFocus(false);
  Frames(1);
  const std::string held = Indicator(page);
  Seconds(3);
  EXPECT_EQ(Indicator(page), held);
  EXPECT_TRUE(page->videoPlayer->isPaused());
  // The matching gain brings the count back to 0, which lets both the video and the countdown
  // continue.
  engine().PostFocus(true);
  Frames(1);
  EXPECT_EQ(page->mPauseTimes, 0);
  EXPECT_TRUE(page->videoPlayer->isPlaying());
  Seconds(2);
  EXPECT_NE(Indicator(page), held);
}

TEST_F(MoreGameVideoPage, TheSoundSwitchMutesBothTracks) {
  MoreGameViewVideo* page = ShowReward({{"duration", 30}});
  ASSERT_TRUE(page);
  Click(page, "Sound");
  EXPECT_TRUE(page->videoPlayer->GetDirectAudioMute(0));
  // The clip's second track has to be silenced too, or it would stay audible with the switch off.
  EXPECT_TRUE(page->videoPlayer->GetDirectAudioMute(1));
  EXPECT_EQ(Node(page, "Sound")->GetComponent<engine::Image>()->spriteName(), "moreGameSound_Off");
  // A sprite name alone would not show that the image behind it was found, so the sprite itself is
  // checked as well.
  EXPECT_TRUE(Node(page, "Sound")->GetComponent<engine::Image>()->sprite());
  Click(page, "Sound");
  EXPECT_FALSE(page->videoPlayer->GetDirectAudioMute(0));
  EXPECT_EQ(Node(page, "Sound")->GetComponent<engine::Image>()->spriteName(), "moreGameSound_On");
}

TEST_F(MoreGameVideoPage, APageMissingWhatItShowsClosesCleanlyAndLaterPagesShow) {
  Json ad = PageAd("RewardVideo", {{"duration", 5}});
  // The icon is one of the things the page has to show, so without it the page gives up while it
  // is opening.
  ad["material"].erase("icon");
  group_ = ReadyGroup("video", ad);
  MoreGameManager::Instance()->ShowRewardVideo([this](bool got) { rewards_.push_back(got); });
  // The caller still gets its answer, false, within the call. The sound is back on, and the host
  // hears only "full off", as the page did not get as far as announcing itself.
  EXPECT_EQ(rewards_, (std::vector<bool>{false}));
  EXPECT_FALSE(MoreGameViewVideo::active);
  EXPECT_EQ(engine::AudioListener::volume(), 1);
  EXPECT_EQ(heard_, (std::vector<std::string>{"full off"}));
  EXPECT_TRUE(log_->Contains(engine::LogLevel::Warning, "its page closes"));

  // The next ad is complete. A frame starts the fetch and settling finishes it, after which the
  // same group is ready again and a page opens normally.
  service_->SetAd("video", PageAd("RewardVideo", {{"duration", 5}}));
  Frames(1);
  Settle();
  ASSERT_EQ(group_->state(), MoreGameState::Completed);
  MoreGameManager::Instance()->ShowRewardVideo(nullptr);
  EXPECT_TRUE(MoreGameViewVideo::active);
}

TEST_F(MoreGameVideoPage, APackageAdDownloadsOnATapAndInstallsOnceWhenDone) {
  const std::filesystem::path folder = dataDir_ / "data" / "temp_apk";
  std::filesystem::create_directories(folder);
  // A package left from an earlier ad. Opening the page of a package ad empties the folder, so
  // this file must be gone before any download begins.
  std::ofstream(folder / "old.apk") << "old";
  service_->ServeFile("game.apk", std::string(200000, 'p'));
  group_ =
      ReadyGroup("video", PageAd("RewardVideo", {{"duration", 30}}, "Downloadable_App", service_->FileUrl("game.apk")));
  MoreGameManager::Instance()->ShowRewardVideo(nullptr);
  MoreGameViewVideo* page = MoreGameViewVideo::active.Get();
  ASSERT_TRUE(page);
  EXPECT_FALSE(std::filesystem::exists(folder / "old.apk"));
  EXPECT_EQ(std::filesystem::path(group_->apkDiskPath).parent_path(), folder);
  auto desc = [&](const char* parent) {
    return MoreGameView::FindComponent<engine::Text>(Node(page, parent), "desc")->text();
  };
  EXPECT_EQ(desc("FloatFrame"), "Get");

  // One tap starts the download, and the buttons on both the floating frame and the ending page
  // change together because they follow the same download.
  Click(page, "background");
  EXPECT_EQ(desc("FloatFrame"), "Loading");
  EXPECT_EQ(desc("EndingPage"), "Loading");
  Settle();
  Frames(1);
  // The install was requested without a second tap: the finished download triggers it, and only
  // once.
  EXPECT_EQ(heard_, (std::vector<std::string>{"full on", "install " + group_->apkDiskPath}));
  EXPECT_EQ(desc("EndingPage"), "Install");
  EXPECT_EQ(std::filesystem::file_size(group_->apkDiskPath), 200000u);
  Settle();
  // The tap is reported as a click; the install that followed on its own is not.
  EXPECT_EQ(service_->Requests(PromoService::kClick).size(), 1u);

  Click(page, "background");
  Settle();
  // With the package on disk a further tap goes straight to the install, the third entry after
  // "full on" and the first install, and counts as a click of its own.
  EXPECT_EQ(heard_.size(), 3u);
  EXPECT_EQ(service_->Requests(PromoService::kClick).size(), 2u);
}

TEST_F(MoreGameVideoPage, APackageAlreadyOnDiskInstallsOnceForATap) {
  group_ =
      ReadyGroup("video", PageAd("RewardVideo", {{"duration", 30}}, "Downloadable_App", "https://cdn.example/a.apk"));
  MoreGameManager::Instance()->ShowRewardVideo(nullptr);
  MoreGameViewVideo* page = MoreGameViewVideo::active.Get();
  ASSERT_TRUE(page);
  // The file is written only after the page has opened, since opening clears the folder. The page
  // has to find it at the moment of the tap and install it without fetching the address.
  std::ofstream(group_->apkDiskPath) << "package";
  Click(page, "background");
  Settle();
  EXPECT_EQ(heard_, (std::vector<std::string>{"full on", "install " + group_->apkDiskPath}));
  EXPECT_EQ(service_->Requests(PromoService::kClick).size(), 1u);
}

}  // namespace
}  // namespace promotest
