// Splash views: the layout by creative type, the countdown, the host's
// name and icon, and the sound and host calls around a full-screen view.
#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "promo/MoreGameGroup.h"
#include "promo/MoreGameManager.h"
#include "promo/MoreGameViewSplashFullScreen.h"
#include "promo/MoreGameViewSplashHalfScreen.h"
#include "support/PromoTest.h"

namespace promotest {
namespace {

using engine::Json;

// Fixture for splash views. Show prepares a ready ad and opens it through the manager, as a game
// would, while closed_ counts the calls to the closing callback.
class MoreGameSplash : public testsupport::PromoTest {
 protected:
  // The view is read back from the shared active pointer, so the result is null when nothing was
  // opened; callers assert on it before use.
  MoreGameViewSplash* Show(const Json& info) {
    group_ = ReadyGroup("splash", Ad("Splash", Material({ServeImage("a", 40, 20)}), info));
    MoreGameManager::Instance()->ShowSplash([this] { ++closed_; });
    return MoreGameViewSplash::active.Get();
  }
  std::string Tips(MoreGameViewSplash* view) { return view->FindComponent<engine::Text>("Tips")->text(); }

  MoreGameGroup* group_ = nullptr;
  int closed_ = 0;
};

TEST_F(MoreGameSplash, TheCreativeTypePicksTheLayout) {
  struct Case {
    Json info;
    bool fullScreen;
  };
  // Only creative type 1 gives the full-screen layout. Type 2, an empty object and a null info all
  // end up with the half-screen one, so missing settings must not stop a splash from showing.
  const Case cases[] = {
      {{{"creativeType", 1}}, true}, {{{"creativeType", 2}}, false}, {Json::object(), false}, {nullptr, false}};
  for (const Case& c : cases) {
    // A splash that is still showing makes the next one be refused, so each case needs a fresh
    // engine.
    RestartEngine();
    MoreGameViewSplash* view = Show(c.info);
    ASSERT_TRUE(view) << c.info.dump();
    EXPECT_EQ(dynamic_cast<MoreGameViewSplashFullScreen*>(view) != nullptr, c.fullScreen) << c.info.dump();
    EXPECT_EQ(dynamic_cast<MoreGameViewSplashHalfScreen*>(view) != nullptr, !c.fullScreen) << c.info.dump();
    EXPECT_EQ(view->gameObject()->scene(), engine().survivorScene());
  }
}

TEST_F(MoreGameSplash, TheCountdownFillsItsPlaceHolderAndClosesTheSplash) {
  // Only {0} is a placeholder for the seconds; the {1} has to come through untouched.
  MoreGameViewSplash* view = Show({{"creativeType", 1}, {"autoCloseDelay", 3}, {"closeTips", "{1} closes in {0}s"}});
  ASSERT_TRUE(view);
  EXPECT_EQ(Tips(view), "{1} closes in 3s");
  EXPECT_EQ(engine::AudioListener::volume(), 0);
  EXPECT_EQ(heard_, (std::vector<std::string>{"full on"}));
  std::vector<std::string> seen;
  // Three seconds are 192 frames of 1/64 second, and two more are allowed as slack. The loop tests
  // active before it reads the text, so it does not touch the view after the countdown has closed
  // it.
  for (int frame = 0; frame < 64 * 3 + 2 && MoreGameViewSplash::active; ++frame) {
    const std::string tips = Tips(view);
    if (seen.empty() || seen.back() != tips) seen.push_back(tips);
    Frames(1);
  }
  // Each text is recorded once, when it changes. The count reaches 0 on screen before the splash
  // goes away.
  EXPECT_EQ(seen,
            (std::vector<std::string>{"{1} closes in 3s", "{1} closes in 2s", "{1} closes in 1s", "{1} closes in 0s"}));
  EXPECT_FALSE(MoreGameViewSplash::active);
  EXPECT_EQ(closed_, 1);
  EXPECT_EQ(engine::AudioListener::volume(), 1);
  EXPECT_EQ(heard_, (std::vector<std::string>{"full on", "full off"}));
  EXPECT_EQ(group_->state(), MoreGameState::Waiting);
}

TEST_F(MoreGameSplash, WithoutACountdownOnlyTheCloseButtonEndsIt) {
  MoreGameViewSplash* view = Show({{"creativeType", 1}, {"closeTips", "Close {0}"}});
  ASSERT_TRUE(view);
  // Without autoCloseDelay nothing counts down: ten seconds later the view is still there and {0}
  // stays as literal text.
  Seconds(10);
  EXPECT_EQ(Tips(view), "Close {0}");
  // A tap on the media opens the ad's address; the close button is then raised on the same view.
  view->FindComponent<engine::Button>("VideoPlayer")->onClick.Raise();
  Settle();
  EXPECT_EQ(engine::Device::Current().openedUrls.size(), 1u);
  view->FindComponent<engine::Button>("Close")->onClick.Raise();
  EXPECT_FALSE(MoreGameViewSplash::active);
  EXPECT_EQ(closed_, 1);
}

TEST_F(MoreGameSplash, TheHalfScreenNamesTheHostAndHidesAMissingIcon) {
  MoreGameViewSplash* view = Show({{"jumpTips", "Tap to play"}, {"adTitle", "New game"}});
  ASSERT_TRUE(view);
  EXPECT_EQ(view->FindComponent<engine::Text>("appname")->text(), engine::Application::productName());
  EXPECT_EQ(view->FindComponent<engine::Text>("description")->text(), "Tap to play");
  EXPECT_EQ(view->FindComponent<engine::Text>("title")->text(), "New game");
  // This ad has no icon, and the image is hidden through its alpha, so the node itself can still
  // be found.
  EXPECT_EQ(view->FindComponent<engine::RawImage>("appicon")->color().a, 0);
  view->FindComponent<engine::Button>("Continue")->onClick.Raise();
  EXPECT_EQ(closed_, 1);
}

TEST_F(MoreGameSplash, ASecondSplashWhileOneShowsIsRefusedAtOnce) {
  ASSERT_TRUE(Show({{"creativeType", 1}}));
  // The refusal is checked with no frame in between, so the callback has to run inside the call.
  // The same holds for a request that names an unknown site.
  int refused = 0;
  MoreGameManager::Instance()->ShowSplash([&] { ++refused; });
  EXPECT_EQ(refused, 1);
  MoreGameManager::Instance()->ShowSplashWithSite("unknown", [&] { ++refused; });
  EXPECT_EQ(refused, 2);
}

}  // namespace
}  // namespace promotest
