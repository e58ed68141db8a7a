/*
 * Offers gems or coins in return for a rewarded video. ShowGem and ShowGold create the box next to
 * the live TokenBox and then call SetType, which takes the amount from the current level and sets
 * the texts, icons and ad tag. A tap on the get button plays the video, whose callback starts the
 * flying currency and adds the amount. mAdsTag and mGetfreeCount carry the choice from SetType to
 * that callback, so SetType has to run before the button is used.
 */
#include "panels/CurrencyGetfreeBox.h"

#include "data/LevelManager.h"
#include "data/ScreenLocalizer.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "panels/TokenBox.h"
#include "shell/TovUtils.h"
#include "shell/VistaAtlas.h"

namespace {

// What differs between the two kinds of box: the text key of the title, the sprite names of both
// icons and the ad tag.
struct CurrencyLook {
  const char* title;
  const char* icon;
  const char* littleIcon;
  GameManager::eAdsTag adsTag;
};

CurrencyLook LookOf(CurrencyGetfreeBox::CurrencyGetfreeBoxType type) {
  // Only gem is tested, so the gold look also serves as the fallback.
  if (type == CurrencyGetfreeBox::CurrencyGetfreeBoxType::gem)
    return {"@7001", "setup_Recharge_Diamonds", "home_currency_Diamonds", GameManager::eAdsTag::reward_gem_getfree};
  return {"@7002", "setup_Recharge_Gold", "home_currency_Gold", GameManager::eAdsTag::reward_coin_getfree};
}

}  // namespace

void CurrencyGetfreeBox::ShowGem() {
  if (CurrencyGetfreeBox* box = Create()) box->SetType(CurrencyGetfreeBoxType::gem);
}

void CurrencyGetfreeBox::ShowGold() {
  if (CurrencyGetfreeBox* box = Create()) box->SetType(CurrencyGetfreeBoxType::gold);
}

CurrencyGetfreeBox* CurrencyGetfreeBox::Create() {
  TokenBox* bar = TokenBox::instance.Get();
  if (!bar) return nullptr;
  engine::GameObject* object = TovUtils::Instantiate("UI/Prefabs/CurrencyGetfreeBox", bar->transform()->parent());
  if (!object) return nullptr;
  // Drawn beneath every sibling, the coin and gem bar included.
  object->transform()->SetAsFirstSibling();
  return object->AddComponent<CurrencyGetfreeBox>();
}

void CurrencyGetfreeBox::Awake() {
  PopupPanel::Awake();
  ScreenLocalizer::Localize(gameObject());
  if (!cctitle() || !ccicon() || !cclittleIcon() || !cccount() || !ccget() || !ccclose()) {
    engine::Log::Error("free-currency box '{}' lacks its texts, icons or buttons; it shows nothing", name());
    return;
  }
  ccclose_CustomButton()->onClick.Add(this, [this] { Close(); });
  ccget_CustomButton()->onClick.Add(this, [this] { OnClickGetfree(); });
}

void CurrencyGetfreeBox::SetType(CurrencyGetfreeBoxType type) {
  const CurrencyLook look = LookOf(type);
  const Level* level = LevelManager::instance().level();
  const LevelTemplate* row = level ? level->template_.get() : nullptr;
  mAdsTag = look.adsTag;
  // Without a current level or its table row the amount is 0, and the box still opens with that
  // count.
  mGetfreeCount = !row ? 0 : type == CurrencyGetfreeBoxType::gem ? row->gemGetfree : row->coinGetfree;
  cctitle_Text()->SetText(GameManager::GetText(look.title));
  engine::Image* icon = ccicon_Image();
  engine::Image* littleIcon = cclittleIcon_Image();
  icon->SetSprite(VistaAtlas::GetSprite(look.icon));
  littleIcon->SetSprite(VistaAtlas::GetSprite(look.littleIcon));
  ccget_CustomButton()->SetAdsTag(mAdsTag);
  // The native size comes from the sprite, so both calls must follow SetSprite.
  littleIcon->SetNativeSize();
  icon->SetNativeSize();
  // The label gets the formatted amount; the grant uses mGetfreeCount itself.
  cccount_Text()->SetText(GameManager::KM(mGetfreeCount));
}

void CurrencyGetfreeBox::OnClickGetfree() {
  PlayRewardsVideo(mAdsTag, {ccget_CustomButton(), ccclose_CustomButton()}, [this] {
    engine::Transform* from = cclittleIconTransform();
    // The tag tells the currency, since SetType gives the gem tag to the gem box alone. The amount
    // is the one SetType read, even if the level has changed since.
    if (mAdsTag == GameManager::eAdsTag::reward_gem_getfree) {
      TokenBox::FlyGemFrom(from);
      GameManager::AddGem(mGetfreeCount, "ad");
    } else {
      TokenBox::FlyCoinFrom(from);
      GameManager::AddCoin(mGetfreeCount, "ad");
    }
  });
}

ENGINE_REGISTER_CLASS(CurrencyGetfreeBox, PopupPanel) {}
