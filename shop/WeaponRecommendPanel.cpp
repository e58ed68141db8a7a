/*
 * Opens the trial offer and leads its buttons to an outcome. Create refuses an incomplete panel,
 * and Init fills in the weapon through static helpers that keep no state of their own. The video's
 * callback raises onTrial and then closes, while declining closes without raising anything. Both
 * paths share mAnswered, so the first outcome settles the offer.
 */
#include "shop/WeaponRecommendPanel.h"

#include "data/GameManager.h"
#include "data/ScreenLocalizer.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Log.h"
#include "engine/tween/TransformTweens.h"
#include "shell/TovUtils.h"
#include "shell/VistaAtlas.h"
#include "shop/WeaponScene.h"

void WeaponRecommendPanel::Create(ShopData* shopData, std::function<void()> onTrial) {
  engine::GameObject* object = TovUtils::Instantiate(kTemplate, GameManager::popupLayer());
  WeaponRecommendPanel* panel = object ? object->AddComponent<WeaponRecommendPanel>() : nullptr;
  // On refusal the handler is dropped without being called, so the opener learns nothing through
  // it.
  if (!panel || !shopData || !panel->HasBoundNodes()) {
    engine::Log::Error("weapon trial offer cannot open");
    if (object) engine::Destroy(object);
    return;
  }
  panel->Init(shopData);
  // An empty function is not added, because raising the event would then call it and throw.
  if (onTrial) panel->onTrial.Add(nullptr, std::move(onTrial));
}

void WeaponRecommendPanel::ShowIcon(engine::Image* icon, const ShopData& shopData) {
  icon->SetSprite(VistaAtlas::GetSprite(shopData.icon()));
  icon->SetNativeSize();
  GameManager::Display(icon);
}

void WeaponRecommendPanel::ShowMaxAttributes(ShopData& shopData, engine::GameObject* row, engine::GameObject* row2,
                                             engine::GameObject* row3) {
  SetAttributeNode(shopData, row, AttributeType::atk);
  if (shopData.type() == ShopData::Type::SkillWeapon) {
    SetAttributeNode(shopData, row2, AttributeType::energy_recover);
    SetAttributeNode(shopData, row3, AttributeType::energy_get);
  } else {
    SetAttributeNode(shopData, row2, AttributeType::atk_hz);
    // Only a skill has a third attribute here; for other weapons the row would keep the template's
    // text.
    row3->SetActive(false);
  }
}

void WeaponRecommendPanel::SetAttributeNode(ShopData& shopData, engine::GameObject* node, AttributeType type) {
  const AttributeSlot* slot = shopData.maxAttributeSet()[type];
  engine::Text* text = TovUtils::FindComponent<engine::Text>(node, "attDesc");
  if (!slot || !text) {
    // A row without its value would show a layout text as a number.
    engine::Log::Error("weapon '{}' offers no attribute row '{}'", shopData.key(), node->name());
    node->SetActive(false);
    return;
  }
  text->SetText(type == AttributeType::atk ? slot->descriptionKM() : slot->description());
}

void WeaponRecommendPanel::PopInLate(engine::Transform* nothanks) {
  // Zero scale keeps the button out of sight through the delay; it reaches full size at 2.15 s.
  nothanks->SetLocalScale({0, 0, 0});
  engine::TransformTweens::Scale(nothanks, 1.0f, 0.15f)->SetEase(engine::Ease::OutBack)->SetDelay(2);
}

bool WeaponRecommendPanel::HasBoundNodes() {
  // The shop button, the image node and the boxes are left out on purpose: they are optional, and
  // the code that uses them tests for each.
  return ccWeaponNameTile() && ccWeaponNameTile_WeaponNameTile() && ccicon() && ccattrNode() && ccattrNode2() &&
         ccattrNode3() && ccdescription() && ccgetfree() && ccnothanks();
}

void WeaponRecommendPanel::Awake() {
  PopupPanel::Awake();
  ScreenLocalizer::Localize(gameObject());
  // With either button missing nothing is wired, and Create then discards the panel because
  // HasBoundNodes asks for both.
  if (!ccgetfree() || !ccnothanks()) return;
  ccgetfree_CustomButton()->onClick.Add(this, [this] { OnClickGetfree(); });
  ccnothanks_CustomButton()->onClick.Add(this, [this] { OnClickNoThanks(); });
  if (ccgotoshop()) ccgotoshop_CustomButton()->onClick.Add(this, [this] { OnGotoShop(); });
  PopInLate(ccnothanksTransform());
}

std::vector<engine::Transform*> WeaponRecommendPanel::popupTransforms() {
  std::vector<engine::Transform*> parts;
  // The decline button is not in this list, since PopInLate gives it an entrance of its own.
  for (engine::GameObject* part :
       {ccWeaponNameTile(), ccimageNode(), ccattributeNode(), ccdescBox(), ccgotoshop(), ccgetfree()})
    if (part) parts.push_back(part->transform());
  return parts;
}

void WeaponRecommendPanel::Init(ShopData* shopData) {
  mShopData = shopData;
  WeaponNameTile* tile = ccWeaponNameTile_WeaponNameTile();
  // The flag alone triggers no redraw; SetShopData on the next line does. Without it the tile
  // would show the weapon's present level beside attributes of the last one.
  tile->forceMaxLevel = true;
  tile->SetShopData(shopData);
  ccdescription_Text()->SetText(shopData->description());
  ShowIcon(ccicon_Image(), *shopData);
  ShowMaxAttributes(*shopData, ccattrNode(), ccattrNode2(), ccattrNode3());
}

void WeaponRecommendPanel::OnClickGetfree() {
  if (mAnswered) return;
  // mAnswered is set inside the callback, not at the click. If the callback never comes, the offer
  // stays open to another try or to a decline.
  PlayRewardsVideo(GameManager::eAdsTag::reward_maxlevel_weapontrial,
                   {ccgetfree_CustomButton(), ccnothanks_CustomButton()}, [this] {
                     mAnswered = true;
                     AnswerThenClose([this] { onTrial.Raise(); });
                   });
}

void WeaponRecommendPanel::OnGotoShop() {
  if (mShopData) WeaponScene::Enter(*mShopData);
}

void WeaponRecommendPanel::OnClickNoThanks() {
  if (mAnswered) return;
  // Set before closing, so that a further tap while the panel goes away does nothing.
  mAnswered = true;
  Close();
}

ENGINE_REGISTER_CLASS(WeaponRecommendPanel, PopupPanel) {}
