/*
 * Offers a trial of a weapon at its highest level and reports the answer through onTrial. Create
 * validates the prefab, lets Init fill the card, then subscribes the callback. Init has two
 * layouts: an owned weapon compares its present values with the maximum ones, while a weapon not
 * owned shows the maximum ones alone. Both buttons end in Answer, which takes only the first
 * answer.
 */
#include "shop/RecommendMaxLevelTrialPanel.h"

#include "data/GameManager.h"
#include "data/GameNumbers.h"
#include "data/ScreenLocalizer.h"
#include "data/tables/WeaponLevelTemplate.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/ui/RectTransform.h"
#include "shell/TovUtils.h"
#include "shop/WeaponRecommendPanel.h"

void RecommendMaxLevelTrialPanel::Create(ShopData* shopData, std::function<void(bool)> onTrial) {
  engine::GameObject* object = TovUtils::Instantiate(kTemplate, GameManager::popupLayer());
  RecommendMaxLevelTrialPanel* panel = object ? object->AddComponent<RecommendMaxLevelTrialPanel>() : nullptr;
  // Init and SetAttributeNode use the weapon and nodes unchecked, so nothing may be filled before
  // this test.
  if (!panel || !shopData || !panel->HasBoundNodes()) {
    engine::Log::Error("max-level trial offer cannot open; it declines");
    if (object) engine::Destroy(object);
    if (onTrial) onTrial(false);
    return;
  }
  panel->Init(shopData);
  if (onTrial) panel->onTrial.Add(nullptr, std::move(onTrial));
}

bool RecommendMaxLevelTrialPanel::HasBoundNodes() {
  // Covers the nodes that Init and the click handlers use. The title, image node and description
  // box are left out, since popupTransforms skips them when missing.
  return cctitleName() && ccicon() && ccattributeNode() && ccattrNode() && ccattDesc() && ccmaxDesc() &&
         ccattrNode2() && ccattrNode3() && ccattrNode4() && ccdescription() && ccgetfree() && ccnothanks();
}

void RecommendMaxLevelTrialPanel::Awake() {
  PopupPanel::Awake();
  ScreenLocalizer::Localize(gameObject());
  // Create looks at the nodes only after this has run, so missing buttons must be tolerated here.
  if (!ccgetfree() || !ccnothanks()) return;
  ccgetfree_CustomButton()->onClick.Add(this, [this] { OnClickGetfree(); });
  ccnothanks_CustomButton()->onClick.Add(this, [this] { OnClickNoThanks(); });
  WeaponRecommendPanel::PopInLate(ccnothanksTransform());
}

std::vector<engine::Transform*> RecommendMaxLevelTrialPanel::popupTransforms() {
  std::vector<engine::Transform*> parts;
  for (engine::GameObject* part : {cctitle(), ccimageNode(), ccattributeNode(), ccdescBox(), ccgetfree()})
    if (part) parts.push_back(part->transform());
  return parts;
}

void RecommendMaxLevelTrialPanel::Init(ShopData* shopData) {
  // Has to be set before the SetAttributeNode calls below, which read the weapon from this member.
  mShopData = shopData;
  ccdescription_Text()->SetText(shopData->description());
  WeaponRecommendPanel::ShowIcon(ccicon_Image(), *shopData);
  if (shopData->getted()) {
    cctitleName_Text()->SetText(GameManager::GetText("@13002"));
    const RowRef<WeaponLevelTemplate> current = shopData->currentLevelTemplate();
    const RowRef<WeaponLevelTemplate> last = shopData->maxLevelTemplate();
    // When the level table has no row for the weapon, its own level() stands in; the maximum below
    // falls back to maxLevel() in the same way.
    ccattDesc_Text()->SetText(GameManager::GetText("@13003", current ? current->level : shopData->level()));
    ccmaxDesc_Text()->SetText(engine::ToText(last ? last->level : shopData->maxLevel()));
  } else {
    // Without ownership there is no current level to compare, so the level row is hidden and the
    // attribute block is moved to its own position.
    ccattrNode()->SetActive(false);
    cctitleName_Text()->SetText(GameManager::GetText("@13001"));
    ccattributeNode()->rectTransform()->SetAnchoredPosition({250, 0});
  }
  SetAttributeNode(ccattrNode2(), AttributeType::atk);
  // Rows by type: a skill weapon fills all three with atk, energy_recover and energy_get; others
  // fill two with atk and atk_hz and hide the last.
  if (shopData->type() == ShopData::Type::SkillWeapon) {
    SetAttributeNode(ccattrNode3(), AttributeType::energy_recover);
    SetAttributeNode(ccattrNode4(), AttributeType::energy_get);
  } else {
    SetAttributeNode(ccattrNode3(), AttributeType::atk_hz);
    ccattrNode4()->SetActive(false);
  }
}

void RecommendMaxLevelTrialPanel::SetAttributeNode(engine::GameObject* node, AttributeType type) {
  // Reads the same attribute from the current set and from the maximum-level set; either lookup
  // may yield null, which the check below handles.
  const AttributeSlot* now = mShopData->attributeSet()[type];
  const AttributeSlot* last = mShopData->maxAttributeSet()[type];
  engine::Text* text = TovUtils::FindComponent<engine::Text>(node, "attDesc");
  engine::GameObject* arrow = TovUtils::FindGameObjectByName(node, "next");
  engine::GameObject* lastValue = TovUtils::FindGameObjectByName(node, "maxDesc");
  engine::Text* lastText = lastValue ? lastValue->GetComponent<engine::Text>() : nullptr;
  // One incomplete row is hidden by itself, and the offer stays open with the others.
  if (!now || !last || !text || !arrow || !lastText) {
    // A row without its values would show layout texts as numbers.
    engine::Log::Error("weapon '{}' offers no attribute row '{}'", mShopData->key(), node->name());
    node->SetActive(false);
    return;
  }
  if (mShopData->getted()) {
    text->SetText(now->description());
    // The left text is the slot's full description, while the right one, after the arrow, is the
    // bare maximum value.
    lastText->SetText(GameNumbers::TwoDecimals(last->value()));
    return;
  }
  // For a weapon not owned, the arrow and the second value are hidden and the maximum description
  // takes the place of the current one.
  arrow->SetActive(false);
  lastValue->SetActive(false);
  text->SetText(last->description());
  text->SetAlignment(engine::TextAnchor::MiddleLeft);
}

void RecommendMaxLevelTrialPanel::OnClickGetfree() {
  if (mAnswered) return;
  // The answer is given only in the callback; until then mAnswered is false and declining remains
  // possible after a failed video.
  PlayRewardsVideo(GameManager::eAdsTag::reward_maxlevel_weapontrial,
                   {ccgetfree_CustomButton(), ccnothanks_CustomButton()}, [this] { Answer(true); });
}

void RecommendMaxLevelTrialPanel::OnClickNoThanks() { Answer(false); }

void RecommendMaxLevelTrialPanel::Answer(bool trial) {
  if (mAnswered) return;
  // Set before the closing starts, so taps arriving while the panel closes do not raise onTrial
  // again.
  mAnswered = true;
  AnswerThenClose([this, trial] { onTrial.Raise(trial); });
}

ENGINE_REGISTER_CLASS(RecommendMaxLevelTrialPanel, PopupPanel) {}
