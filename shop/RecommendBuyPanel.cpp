/*
 * Shows the weapon that was on trial and offers two ways on: the shop, or the next level after an
 * interstitial. Create checks the weapon and the bound nodes before Init fills the card, and falls
 * back to GoToNextLevel if either is lacking. Icon, attribute rows and the late decline button are
 * handled by helpers of WeaponRecommendPanel.
 */
#include "shop/RecommendBuyPanel.h"

#include "data/GameManager.h"
#include "data/ScreenLocalizer.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Log.h"
#include "shell/LoadingScene.h"
#include "shell/TovUtils.h"
#include "shop/WeaponRecommendPanel.h"
#include "shop/WeaponScene.h"

void RecommendBuyPanel::Create(ShopData* shopData) {
  engine::GameObject* object = TovUtils::Instantiate(kTemplate, GameManager::popupLayer());
  RecommendBuyPanel* panel = object ? object->AddComponent<RecommendBuyPanel>() : nullptr;
  // Init dereferences the weapon and the nodes unchecked, so this test has to come first.
  if (!panel || !shopData || !panel->HasBoundNodes()) {
    engine::Log::Error("trial weapon reminder cannot open; on to the next level");
    if (object) engine::Destroy(object);
    GoToNextLevel();
    return;
  }
  panel->Init(shopData);
}

void RecommendBuyPanel::GoToNextLevel() {
  // The scene change is passed as the ad's callback rather than made here, so it does not cut the
  // ad short.
  GameManager::PlayInterstitialAd(GameManager::eAdsTag::inter_end,
                                  [] { LoadingScene::GotoScene("GameScene", "LoadingScene"); });
}

bool RecommendBuyPanel::HasBoundNodes() {
  // ccgotoshop is not required: Awake wires it only when present, and the decline button alone
  // still leads on.
  return ccWeaponNameTile() && ccWeaponNameTile_WeaponNameTile() && ccicon() && ccattrNode() && ccattrNode2() &&
         ccattrNode3() && ccnothanks();
}

void RecommendBuyPanel::Awake() {
  PopupPanel::Awake();
  ScreenLocalizer::Localize(gameObject());
  // Runs while the component is being added, before Create has checked the nodes.
  if (!ccnothanks()) return;
  ccnothanks_CustomButton()->onClick.Add(this, [this] { OnClickNoThanks(); });
  if (ccgotoshop()) ccgotoshop_CustomButton()->onClick.Add(this, [this] { OnGotoShop(); });
  WeaponRecommendPanel::PopInLate(ccnothanksTransform());
}

std::vector<engine::Transform*> RecommendBuyPanel::popupTransforms() {
  std::vector<engine::Transform*> parts;
  for (engine::GameObject* part : {ccWeaponNameTile(), ccimageNode(), ccattributeNode(), ccgotoshop()})
    if (part) parts.push_back(part->transform());
  return parts;
}

void RecommendBuyPanel::Init(ShopData* shopData) {
  mShopData = shopData;
  // The stored level: a weapon only tried keeps its own.
  ccWeaponNameTile_WeaponNameTile()->SetShopData(shopData);
  WeaponRecommendPanel::ShowIcon(ccicon_Image(), *shopData);
  WeaponRecommendPanel::ShowMaxAttributes(*shopData, ccattrNode(), ccattrNode2(), ccattrNode3());
}

void RecommendBuyPanel::OnGotoShop() {
  // mShopData is null until Init has run, and a tap before that does nothing.
  if (mShopData) WeaponScene::Enter(*mShopData);
}

void RecommendBuyPanel::OnClickNoThanks() {
  // One interstitial, however often the button is tapped while it plays.
  if (mAnswered) return;
  // Set before the ad is requested, so even a tap handled during that call is ignored.
  mAnswered = true;
  ccnothanks_CustomButton()->SetEnabled(false);
  GoToNextLevel();
}

ENGINE_REGISTER_CLASS(RecommendBuyPanel, PopupPanel) {}
