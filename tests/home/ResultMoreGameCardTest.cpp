// The result screens' promotion card: shown from a ready (or buffered) ad,
// hidden otherwise, and the site's next ad fetched once its screen is gone.
#include "engine/assets/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "home/ResultMoreGameCard.h"
#include "promo/MoreGameGroup.h"
#include "promo/MoreGameManager.h"
#include "promo/MoreGameViewNative.h"
#include "support/PromoTest.h"

namespace hometest {
namespace {

using engine::GameObject;
using testsupport::PromoService;

// Works on a bare canvas with the card's template instead of a real result screen, so Show is
// called by hand and its effect is read from the node's active flag.
class ResultCard : public testsupport::PromoTest {
 protected:
  // A result screen holding the card as its "MoreGameTemplate" node.
  GameObject* Screen() {
    GameObject* screen = GameObject::CreateUI("GameSceneResult");
    screen->AddComponent<engine::Canvas>();
    engine::Instantiate(ResultMoreGameCard::kTemplate, screen->transform());
    return screen;
  }
  static GameObject* CardOf(GameObject* screen) { return screen->transform()->Find("MoreGameTemplate")->gameObject(); }
  // Returns the card whether or not it showed, so a test can check either outcome.
  GameObject* ShowOn(GameObject* screen) {
    GameObject* card = CardOf(screen);
    card->GetComponent<ResultMoreGameCard>()->Show();
    return card;
  }
  void Offer() {
    service_->SetSites({{{"site", ResultMoreGameCard::kSite}}});
    service_->SetAd(ResultMoreGameCard::kSite, Ad("Native", Material({ServeImage("a", 40, 20)})));
  }
};

TEST_F(ResultCard, WithNoAdReadyTheNodeHides) {
  // The launch request fails and no site or ad was offered, so the client has nothing to show when
  // Show is called.
  service_->SetFault(PromoService::kLaunch, PromoService::Fault::ServerError);
  SetupClient();
  Settle();
  GameObject* card = ShowOn(Screen());
  EXPECT_FALSE(card->activeSelf());
  EXPECT_FALSE(card->GetComponent<MoreGameViewNative>());
}

TEST_F(ResultCard, ABufferedAdShowsOnTheFirstScreenBeforeTheServiceAnswers) {
  Offer();
  SetupClient();
  Settle();
  // The first run stores the ad. After the restart the launch request hangs and nothing is
  // settled, so a card that shows can come only from what the first run left behind.
  RestartEngine();
  service_->Hang(PromoService::kLaunch);
  SetupClient();
  GameObject* card = ShowOn(Screen());
  EXPECT_TRUE(card->activeSelf());
  ASSERT_TRUE(card->GetComponent<MoreGameViewNative>());
  EXPECT_EQ(card->transform()->Find("Title")->gameObject()->GetComponent<engine::Text>()->text(), "Space Farm");
}

TEST_F(ResultCard, ACardLiveElsewhereHidesTheNode) {
  Offer();
  SetupClient();
  Settle();
  GameObject* first = ShowOn(Screen());
  // The first screen is still alive and holds the card, so the second Show has to hide its node.
  ASSERT_TRUE(first->activeSelf());
  // A second ready ad, but the one card is taken.
  EXPECT_FALSE(ShowOn(Screen())->activeSelf());
}

TEST_F(ResultCard, AfterTheScreenGoesTheNextAdIsFetchedAndShownOnceReady) {
  Offer();
  MoreGameManager* client = SetupClient();
  Settle();
  GameObject* screen = Screen();
  ASSERT_TRUE(ShowOn(screen)->activeSelf());
  service_->SetAd(ResultMoreGameCard::kSite, Ad("Native", Material({ServeImage("b", 40, 20)})));
  // The fault covers a single request: the first fetch of the new image fails and a later one
  // succeeds.
  service_->SetFault("/files/b.png", PromoService::Fault::ServerError, 1);
  engine::Destroy(screen);
  // Destruction takes effect with the frame. The next frame and Settle then give the fetch of the
  // following ad time to start and meet the fault.
  Frames(1);
  EXPECT_FALSE(MoreGameViewNative::active);
  Frames(1);
  Settle();
  // Its media are not in yet: no card.
  EXPECT_FALSE(ShowOn(Screen())->activeSelf());
  // Long enough for the failed image to be requested again, after which the site counts as ready.
  SettledSeconds(2.1f);
  EXPECT_TRUE(client->IsNativeReady(ResultMoreGameCard::kSite));
  EXPECT_TRUE(ShowOn(Screen())->activeSelf());
  Settle();
  // Three cards were asked for after the offer, but the middle one stayed hidden, so two displays
  // are reported: the first and the last.
  EXPECT_EQ(service_->Requests(PromoService::kDisplay).size(), 2u);
}

}  // namespace
}  // namespace hometest
