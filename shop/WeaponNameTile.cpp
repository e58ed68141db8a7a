/*
 * Redraws a weapon's label only when something has changed. SetShopData and the weapon's upgrade
 * event merely raise mIsDirty; Update lowers it and calls Redraw, which ends with the property
 * badge. mData also records whose event the tile listens to, so it must change only through
 * SetShopData.
 */
#include "shop/WeaponNameTile.h"

#include "data/GameManager.h"
#include "data/tables/WeaponLevelTemplate.h"
#include "data/tables/WeaponPropertyTemplate.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITweens.h"
#include "shell/TovUtils.h"
#include "shell/VistaAtlas.h"

namespace {
// Room for the icon and the badge's rounded ends beside the text.
constexpr float kTagPadding = 90;
constexpr float kTagFadeDuration = 0.15f;
}  // namespace

WeaponNameTile* WeaponNameTile::Create(engine::Transform* parent) {
  engine::GameObject* object = TovUtils::Instantiate("UI/Prefabs/WeaponNameTile", parent);
  return object ? object->AddComponent<WeaponNameTile>() : nullptr;
}

void WeaponNameTile::SetShopData(ShopData* data) {
  mIsDirty = true;
  // This has to precede the assignment, since Unsubscribe works on mData: afterwards the former
  // weapon would go on calling this tile. It also keeps a weapon that is set twice from being
  // subscribed twice.
  Unsubscribe();
  mData = data;
  if (mData) mData->onUpgraded.Add(this, [this](ShopData* weapon) { OnUpgraded(weapon); });
}

void WeaponNameTile::OnUpgraded(ShopData* /*data*/) { mIsDirty = true; }

void WeaponNameTile::Update() {
  if (!mIsDirty || !mData) return;
  mIsDirty = false;
  Redraw();
}

void WeaponNameTile::OnDestroy() { Unsubscribe(); }

void WeaponNameTile::Redraw() {
  if (ccname()) ccname_Text()->SetText(mData->name());
  if (cclevel()) {
    const RowRef<WeaponLevelTemplate> row = mData->currentLevelTemplate();
    std::string text;
    // The maximum is tested before the row, so a forced label needs no row. A weapon below its
    // maximum without a row gets an empty text.
    if (mData->isMaxLevel() || forceMaxLevel)
      text = GameManager::GetText("@4007");
    else if (row)
      text = GameManager::GetText("@4028", row->level, row->breakLevel);
    cclevel_Text()->SetText(std::move(text));
  }
  ShowProperty();
}

void WeaponNameTile::ShowProperty() {
  engine::GameObject* tag = cctag();
  if (!tag) return;
  const RowRef<WeaponPropertyTemplate> property = mData->property();
  // The tile is reused from weapon to weapon, so the badge has to be switched back on as well as
  // off.
  tag->SetActive(static_cast<bool>(property));
  if (!property || !cctagbg() || !cctagIcon() || !cctagName()) return;
  engine::Text* label = cctagName_Text();
  label->SetText(property->description ? property->description->text : std::string());
  engine::Image* icon = cctagIcon_Image();
  icon->SetSprite(VistaAtlas::GetSprite(property->icon));
  icon->SetNativeSize();
  engine::Image* background = cctagbg_Image();
  // A tint still running from the last redraw would write over the white set next, from which the
  // new tint starts.
  engine::Tweens::Kill(background);
  background->SetColor(engine::Color(1, 1, 1, 1));
  engine::UITweens::Tint(background, property->color, kTagFadeDuration);
  engine::RectTransform* rect = tag->rectTransform();
  // The width is measured after the label has its new text: a preferred width of 110 gives a badge
  // of 200. The height stays as it was.
  rect->SetSizeDelta({label->preferredWidth() + kTagPadding, rect->sizeDelta().y});
}

void WeaponNameTile::Unsubscribe() {
  if (mData) mData->onUpgraded.Remove(this);
}

ENGINE_REGISTER_CLASS(WeaponNameTile, engine::Behaviour) {}
