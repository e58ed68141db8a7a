/*
 * Fills a before-and-after table once and then waits for the confirm button. Create hands both
 * sources straight to SetInfo, which copies texts out of them and stores neither. The old values
 * come from the set passed in and the new ones from the weapon itself, so the caller must take the
 * old set before upgrading.
 */
#include "shop/WeaponBreakDisplayPanel.h"

#include <string>

#include "data/GameManager.h"
#include "data/GameNumbers.h"
#include "data/ScreenLocalizer.h"
#include "data/tables/WeaponLevelTemplate.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "shell/TovUtils.h"
#include "shell/VistaAtlas.h"

void WeaponBreakDisplayPanel::Create(const AttributeSet& attributeSetOld, ShopData& data) {
  engine::GameObject* object = TovUtils::Instantiate("UI/Prefabs/WeaponBreakDisplayPanel", GameManager::popupLayer());
  if (!object) return;
  object->AddComponent<WeaponBreakDisplayPanel>()->SetInfo(attributeSetOld, data);
}

void WeaponBreakDisplayPanel::Awake() {
  PopupPanel::Awake();
  ScreenLocalizer::Localize(gameObject());
  if (ccconfirm() && ccconfirm_CustomButton()) ccconfirm_CustomButton()->onClick.Add(this, [this] { Close(); });
  if (ccicon()) GameManager::Display(ccicon_Image());
}

std::vector<engine::Transform*> WeaponBreakDisplayPanel::popupTransforms() {
  std::vector<engine::Transform*> parts;
  // Nodes the template lacks are skipped, so the list never holds a null.
  for (engine::GameObject* node : {cctitle(), cclight(), ccdetailNode(), ccconfirm()})
    if (node) parts.push_back(node->transform());
  return parts;
}

void WeaponBreakDisplayPanel::SetInfo(const AttributeSet& attributeSetOld, ShopData& data) {
  // This check covers the nodes whose components are fetched below. When it fails, a confirm
  // button wired in Awake still closes the popup.
  if (!cclevel() || !cclevelNext() || !ccatt1() || !ccatt1Next() || !ccatt2() || !ccatt2Next() || !ccicon()) {
    engine::Log::Error("break-through display '{}' lacks its texts or icon; it shows nothing", name());
    return;
  }
  const RowRef<WeaponLevelTemplate> row = data.currentLevelTemplate();
  // Without a level row the label keeps its prefix alone and the cap is blank.
  cclevel_Text()->SetText(GameManager::GetText("@4009") + (row ? std::to_string(row->level) : std::string()));
  cclevelNext_Text()->SetText(row ? std::to_string(row->breakLevel) : std::string());
  // A skill is compared by energy recovery, the other two kinds by atk_hz; attack is the first row
  // for all of them.
  const AttributeType second =
      data.type() == ShopData::Type::SkillWeapon ? AttributeType::energy_recover : AttributeType::atk_hz;
  ShowAttribute(attributeSetOld, data, AttributeType::atk, ccatt1_Text(), ccatt1Next_Text());
  ShowAttribute(attributeSetOld, data, second, ccatt2_Text(), ccatt2Next_Text());
  engine::Image* icon = ccicon_Image();
  icon->SetSprite(VistaAtlas::GetSprite(data.icon()));
  icon->SetNativeSize();
}

void WeaponBreakDisplayPanel::ShowAttribute(const AttributeSet& attributeSetOld, ShopData& data, AttributeType type,
                                            engine::Text* before, engine::Text* after) {
  const AttributeSlot* old = attributeSetOld.Item(type);
  const AttributeSlot* now = data.attributeSet().Item(type);
  if (!old || !now) {
    engine::Log::Error("weapon '{}' has no attribute {} to compare; its row stays empty", data.key(),
                       static_cast<int>(type));
    // Both sides are cleared together, which removes the template's own text and avoids showing
    // half a comparison.
    before->SetText("");
    after->SetText("");
    return;
  }
  before->SetText(old->description());
  after->SetText(GameNumbers::TwoDecimals(now->value()));
}

ENGINE_REGISTER_CLASS(WeaponBreakDisplayPanel, PopupPanel) {}
