// Both result screens carry the promotion card on their own node: with the
// site's ad ready the card shows on it, among the parts that pop in.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/ConfigManager.h"
#include "data/GameManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "home/GameSceneBonusResult.h"
#include "home/GameSceneResult.h"
#include "home/ResultMoreGameCard.h"
#include "promo/MoreGameViewNative.h"
#include "shell/GameApplication.h"
#include "support/FakeNative.h"
#include "support/PromoTest.h"

namespace {

using engine::GameObject;

// Each screen type runs the same check. SetUp builds a bare canvas, the ad is made ready, and the
// screen created under that canvas is then searched for its card.
class ResultScreenCard : public testsupport::PromoTest {
 protected:
  void SetUp() override {
    PromoTest::SetUp();
    ConfigManager::Initialize();
    GameManager::Init();
    canvas_ = GameObject::CreateUI("Canvas");
    canvas_->AddComponent<engine::Canvas>();
  }
  void EngineStarted() override {
    PromoTest::EngineStarted();
    GameApplication::StartupScene = "";
    native_ = testsupport::FakeNative::Install();
    native_->Answer("com.tovgame.UBridge", "GetAppActivity", engine::JavaObjectRef{"activity"});
  }
  // Site and ad are set on the service before the client starts, and Settle lets the exchange
  // finish, so the ad is there when the screen is created.
  void OfferReadyCard() {
    service_->SetSites({{{"site", ResultMoreGameCard::kSite}}});
    service_->SetAd(ResultMoreGameCard::kSite, Ad("Native", Material({ServeImage("a", 40, 20)})));
    SetupClient();
    Settle();
  }
  template <typename Screen>
  Screen* Open() {
    // The screen is looked up by type under the canvas afterwards, so the caller has to check the
    // pointer before using it.
    Screen::Create(canvas_->transform(), 1, 0, 0, 0, nullptr);
    return canvas_->GetComponentInChildren<Screen>();
  }
  template <typename Screen>
  void ExpectCardShown() {
    OfferReadyCard();
    Screen* screen = Open<Screen>();
    ASSERT_TRUE(screen);
    GameObject* card = screen->ccMoreGameTemplate();
    // activeInHierarchy also fails when a parent of the card is switched off, which the card's own
    // flag would not show.
    EXPECT_TRUE(card->activeInHierarchy());
    ASSERT_TRUE(card->GetComponent<MoreGameViewNative>());
    EXPECT_EQ(card->transform()->Find("Title")->gameObject()->GetComponent<engine::Text>()->text(), "Space Farm");
    // The order of popupTransforms matters here: a part appended after the card would take its
    // place at the back and fail this.
    EXPECT_EQ(screen->popupTransforms().back(), card->transform()) << "the card pops in last";
  }

  std::shared_ptr<testsupport::FakeNative> native_;
  engine::Ref<GameObject> canvas_;
};

TEST_F(ResultScreenCard, ShowsOnTheLevelResult) { ExpectCardShown<GameSceneResult>(); }
TEST_F(ResultScreenCard, ShowsOnTheBonusResult) { ExpectCardShown<GameSceneBonusResult>(); }

}  // namespace
