/*
 * Draws the hero's hit points as hearts and animates the two bubbles beside them. BeAttack and
 * Recover receive changes, not totals, and ShowHP applies them to the bar's own count, mHP,
 * recolouring just the hearts that differ. The bubbles share mIsHurtTips: the hurt bubble closes
 * the emoji and then keeps it shut until its own closing fade is over. New tweens first kill those
 * running on the same object, so the latest request wins.
 */
#include "combat/PlayerLifebar.h"

#include <algorithm>

#include "data/ScreenLocalizer.h"
#include "engine/core/ClassRegistry.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UITweens.h"
#include "shell/VistaAtlas.h"

namespace {

// The other hearts are copies of the bar's first one.
constexpr const char* kHeartPath = "UI/Prefabs/Lifebar/heart";
constexpr float kTipsShown = 3;

}  // namespace

PlayerLifebar* PlayerLifebar::Create(engine::Transform* target, const engine::Vector3& offset, int32_t maxHP) {
  return Lifebar::Create<PlayerLifebar>(kPath, target, offset, maxHP);
}

void PlayerLifebar::Init(engine::Transform* target, const engine::Vector3& offset, int32_t maxHP) {
  Lifebar::Init(target, offset, maxHP);
  ScreenLocalizer::Localize(gameObject());
  // Both bubbles start transparent and at scale 0, so that their first tween grows them from
  // nothing.
  cchurtTips_CanvasGroup()->SetAlpha(0);
  cchurtTipsTransform()->SetLocalScale(engine::Vector3(0));
  ccemoji_Image()->SetColor(engine::Color(1, 1, 1, 0));
  ccemojiTransform()->SetLocalScale(engine::Vector3(0));

  mHearts.clear();
  // The prefab's own heart is number one, so 5 hit points need four copies.
  mHearts.emplace_back(ccheart_Image());
  engine::Transform* first = ccheartTransform();
  const int32_t hearts = std::min(maxHP, kMostHearts);
  for (int32_t i = 1; i < hearts; ++i) {
    engine::GameObject* copy = TovUtils::Instantiate(kHeartPath, first->parent());
    // A failed copy still takes its place as none, which keeps index and heart number in step;
    // ShowHP skips it.
    mHearts.emplace_back(copy ? copy->GetComponent<engine::Image>() : nullptr);
  }
}

int32_t PlayerLifebar::LitHearts(int32_t hp) const {
  const int64_t count = static_cast<int64_t>(mHearts.size());
  if (hp <= 0 || mMaxHP <= 0) return 0;
  if (mMaxHP <= count) return hp;
  // Rounded up, so a living hero never shows an empty bar: with 40 hit points on 28 hearts, 1
  // gives 67 / 40 = 1 heart and 20 gives 599 / 40 = 14. The product is taken in 64 bits because it
  // can outgrow 32.
  return static_cast<int32_t>((int64_t{hp} * count + mMaxHP - 1) / mMaxHP);
}

void PlayerLifebar::ShowHP(int64_t hp) {
  const int32_t old = LitHearts(mHP);
  // The sum arrives in 64 bits, so a huge hit or heal cannot wrap round before it is clamped.
  mHP = static_cast<int32_t>(std::clamp<int64_t>(hp, 0, mMaxHP));
  const int32_t lit = LitHearts(mHP);
  const int32_t count = static_cast<int32_t>(mHearts.size());
  // One range serves both directions: going from 5 lit to 3 blackens hearts 3 and 4, and going
  // back whitens the same two.
  for (int32_t i = std::max(std::min(old, lit), 0); i < std::min(std::max(old, lit), count); ++i)
    if (engine::Image* heart = mHearts[i].Get())
      heart->SetColor(i < lit ? engine::Color(1, 1, 1, 1) : engine::Color(0, 0, 0, 1));
}

void PlayerLifebar::BeAttack(int32_t atk) {
  ShowHP(int64_t{mHP} - atk);
  ShowHurtTips();
}

void PlayerLifebar::Recover(int32_t hp) { ShowHP(int64_t{mHP} + hp); }

void PlayerLifebar::ShowHurtTips() {
  // Has to come before the flag is set, since ShowEmoji returns at once while it is true.
  ShowEmoji("");
  mIsHurtTips = true;
  engine::Transform* tips = cchurtTipsTransform();
  engine::CanvasGroup* group = cchurtTips_CanvasGroup();
  // A second hit within the three seconds starts the wait afresh; the earlier delayed tweens would
  // otherwise close the bubble too soon.
  engine::Tweens::Kill(tips);
  engine::Tweens::Kill(group);
  engine::TransformTweens::Scale(tips, 1, 0.3f)->SetEase(engine::Ease::OutBack);
  engine::TransformTweens::Scale(tips, 0, 0.3f)->SetDelay(kTipsShown)->SetEase(engine::Ease::InBack);
  engine::UITweens::Fade(group, 1, 0.15f);
  // The bar can be destroyed with its hero before the delayed fade ends, so the callback holds a
  // reference it can test.
  const engine::Ref<PlayerLifebar> self = this;
  engine::UITweens::Fade(group, 0, 0.15f)->SetDelay(kTipsShown)->OnComplete([self] {
    if (self) self->mIsHurtTips = false;
  });
}

void PlayerLifebar::ShowEmoji(const std::string& spriteName) {
  if (mIsHurtTips) return;
  engine::Image* emoji = ccemoji_Image();
  engine::Transform* t = ccemojiTransform();
  engine::Tweens::Kill(emoji);
  engine::Tweens::Kill(t);
  if (spriteName.empty()) {
    engine::UITweens::Fade(emoji, 0, 0.15f);
    engine::TransformTweens::Scale(t, 0, 0.3f)->SetEase(engine::Ease::InBack);
    return;
  }
  emoji->SetSprite(VistaAtlas::GetSprite(spriteName));
  // Follows SetSprite because the size is taken from the sprite now set.
  emoji->SetNativeSize();
  engine::UITweens::Fade(emoji, 1, 0.15f);
  engine::TransformTweens::Scale(t, 1, 0.3f)->SetEase(engine::Ease::OutBack);
}

void PlayerLifebar::Show() {
  engine::CanvasGroup* group = ccPlayerLifebar_CanvasGroup();
  engine::Tweens::Kill(group);
  engine::UITweens::Fade(group, 1, 0.15f);
}

void PlayerLifebar::Hide() {
  engine::CanvasGroup* group = ccPlayerLifebar_CanvasGroup();
  engine::Tweens::Kill(group);
  engine::UITweens::Fade(group, 0, 0.3f);
}

ENGINE_REGISTER_CLASS(PlayerLifebar, Lifebar) {}
