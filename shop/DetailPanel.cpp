/*
 * Fills a card prefab with one weapon's texts and sprites. Create adds the component and then
 * calls SetDetailInfo, which picks the attribute lines by weapon type and writes them through
 * ShowDetails. The weapon is read only during that call, so later changes to it do not show.
 */
#include "shop/DetailPanel.h"

#include "data/GameManager.h"
#include "data/ScreenLocalizer.h"
#include "data/tables/QualityTemplate.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "shell/TovUtils.h"
#include "shell/VistaAtlas.h"

void DetailPanel::Create(ShopData& data) {
  engine::Canvas* canvas = TovUtils::RootCanvas();
  if (!canvas) return;
  engine::GameObject* object = TovUtils::Instantiate("UI/Prefabs/DetailPanel", canvas->transform());
  if (!object) return;
  object->AddComponent<DetailPanel>()->SetDetailInfo(data);
}

void DetailPanel::Awake() {
  PopupPanel::Awake();
  ScreenLocalizer::Localize(gameObject());
  if (ccclose() && ccclose_CustomButton()) ccclose_CustomButton()->onClick.Add(this, [this] { Close(); });
}

void DetailPanel::SetDetailInfo(ShopData& data) {
  // Checked as a whole before anything is written, so the card is not left half filled. The third
  // line is required even for weapons that hide it.
  if (!cctitle() || !ccqualityBg() || !ccicon() || !ccattDesc1() || !ccattDesc2() || !ccattDesc3() || !ccdecsText()) {
    engine::Log::Error("detail panel '{}' lacks its texts or images; it shows nothing", name());
    return;
  }
  const bool skill = data.type() == ShopData::Type::SkillWeapon;
  ShowDetails(data, AttributeType::atk, ccattDesc1_Text());
  // A skill weapon shows atk, energy_recover and energy_get; other types show atk and atk_hz, with
  // the third line hidden.
  ShowDetails(data, skill ? AttributeType::energy_recover : AttributeType::atk_hz, ccattDesc2_Text());
  ccattDesc3()->SetActive(skill);
  if (skill) ShowDetails(data, AttributeType::energy_get, ccattDesc3_Text());
  cctitle_Text()->SetText(GameManager::GetText(skill ? "@6002" : "@4012"));
  const RowRef<QualityTemplate> quality = data.quality();
  // A weapon without a quality row gets no background sprite, and the rest of the card is still
  // filled.
  ccqualityBg_Image()->SetSprite(quality ? VistaAtlas::GetSprite(quality->shopBg) : nullptr);
  engine::Image* icon = ccicon_Image();
  icon->SetSprite(VistaAtlas::GetSprite(data.icon()));
  // Must follow SetSprite, as the native size comes from the sprite.
  icon->SetNativeSize();
  ccdecsText_Text()->SetText(data.description());
}

void DetailPanel::ShowDetails(ShopData& data, AttributeType type, engine::Text* line) {
  const AttributeSlot* slot = data.attributeSet().Item(type);
  if (!slot) engine::Log::Error("weapon '{}' has no attribute {} to detail", data.key(), static_cast<int>(type));
  line->SetText(slot ? slot->details() : std::string());
}

ENGINE_REGISTER_CLASS(DetailPanel, PopupPanel) {}
