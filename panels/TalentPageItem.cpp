/*
 * Keeps one cell in step with its talent through a dirty flag. New data, a changed selection and
 * the talent's own events only set the flag; Update clears it and lets ResetState redraw the whole
 * cell. Upgrade effects are not deferred and play as the event arrives.
 */
#include "panels/TalentPageItem.h"

#include "data/GameManager.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "shell/VistaAtlas.h"

void TalentPageItem::Awake() {
  if (CustomButton* button = ccTalentPageItem_CustomButton()) button->onClick.Add(this, [this] { OnClick(); });
}

void TalentPageItem::Update() {
  if (!mIsDirty) return;
  // Cleared before the redraw, so a change raised during it is kept for the next step.
  mIsDirty = false;
  ResetState();
}

// The talent outlives the cell and would otherwise go on calling it.
void TalentPageItem::OnDestroy() { Unsubscribe(); }

void TalentPageItem::SetData(TalentData* value) {
  if (value == mData) return;
  // Must run while mData still names the old talent, or its listeners would stay attached.
  Unsubscribe();
  mData = value;
  if (mData) {
    mData->onGetted.Add(this, [this](TalentData* talent) { OnGetted(talent); });
    mData->onUpgraded.Add(this, [this](TalentData* talent) { OnUpgraded(talent); });
  }
  mIsDirty = true;
}

void TalentPageItem::SetIsSelected(bool value) {
  if (value == mIsSelected) return;
  mIsSelected = value;
  mIsDirty = true;
}

void TalentPageItem::OnGetted(TalentData* /*talentData*/) {
  mIsDirty = true;
  PlayUpgradeEffect();
}

void TalentPageItem::OnUpgraded(TalentData* /*talentData*/) {
  mIsDirty = true;
  PlayUpgradeEffect();
}

void TalentPageItem::OnClick() {
  if (mData && mData->getted() && !onClick.empty()) onClick.Raise(this);
}

void TalentPageItem::ResetState() {
  if (!mData) return;
  const bool owned = mData->getted();
  // The mark ignores ownership, because a draw's highlight also crosses cells not yet won.
  if (engine::GameObject* mark = ccselected()) mark->SetActive(mIsSelected);
  if (ccbg()) ccbg_Image()->SetSprite(VistaAtlas::GetSprite(owned ? "Bottomframe2_grey" : "Bottomframe2_blank"));
  if (cclevel()) {
    cclevel()->SetActive(owned);
    if (owned) cclevel_Text()->SetText(GameManager::GetText("@8003", mData->level()));
  }
  if (ccicon()) {
    ccicon()->SetActive(owned);
    if (owned) {
      ccicon_Image()->SetSprite(VistaAtlas::GetSprite(mData->template_()->icon));
      ccicon_Image()->SetNativeSize();
    }
  }
}

void TalentPageItem::Unsubscribe() {
  if (!mData) return;
  mData->onGetted.Remove(this);
  mData->onUpgraded.Remove(this);
}

void TalentPageItem::PlayUpgradeEffect() { GameManager::PlayQEXEffect("Bottomframe_upgrade", transform(), 2); }

ENGINE_REGISTER_CLASS(TalentPageItem, engine::Behaviour) {}
