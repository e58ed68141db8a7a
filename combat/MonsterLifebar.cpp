/*
 * Shows a monster's hit points as two stacked fills and a number. Init fills both strips and hides
 * the bar; each hit that leaves hit points lowers the top strip at once, lets the bottom one slide
 * after it, flashes the cover and sends off a damage number. A hit that empties the bar just hides
 * it, with no flash and no number.
 */
#include "combat/MonsterLifebar.h"

#include <algorithm>

#include "data/GameManager.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Random.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UITweens.h"

namespace {

// The damage number is a copy of the bar's own "deduct" node.
constexpr const char* kDeductPath = "UI/Prefabs/Lifebar/deduct";

}  // namespace

MonsterLifebar* MonsterLifebar::Create(engine::Transform* target, const engine::Vector3& offset, int32_t maxHP) {
  return Lifebar::Create<MonsterLifebar>(kPath, target, offset, maxHP);
}

void MonsterLifebar::Init(engine::Transform* target, const engine::Vector3& offset, int32_t maxHP) {
  Lifebar::Init(target, offset, maxHP);
  // First among its siblings, so bars made later are drawn over it.
  transform()->SetAsFirstSibling();
  ccbottom_Image()->SetFillAmount(1);
  cctop_Image()->SetFillAmount(1);
  ccvalue_Text()->SetText(GameManager::KM(maxHP));
  ccdeduct()->SetActive(false);
  Hide();
}

void MonsterLifebar::BeAttack(int32_t atk) {
  // Worked out in 64 bits so an extreme hit cannot overflow, then held between 0 and the maximum:
  // 30 left and a hit of 50 gives 0, not -20.
  mHP = static_cast<int32_t>(std::clamp<int64_t>(int64_t{mHP} - atk, 0, mMaxHP));
  if (mHP == 0) {
    Hide();
    return;
  }
  ccvalue_Text()->SetText(GameManager::KM(mHP));
  if (!gameObject()->activeSelf()) Show();

  engine::Image* cover = cccover_Image();
  // A flash still running from an earlier hit is ended first, so two never drive the same image.
  // Four yoyo legs of 0.15 s bring the tint back to where it began after 0.6 s, just as the
  // trailing strip arrives.
  engine::Tweens::Kill(cover, true);
  engine::UITweens::Tint(cover, engine::Color(1, 1, 1, 0.85f), 0.15f)->SetLoops(4, engine::LoopType::Yoyo);

  engine::Image* bottom = ccbottom_Image();
  engine::Tweens::Kill(bottom, false);
  const float fill = static_cast<float>(mHP) / static_cast<float>(mMaxHP);
  cctop_Image()->SetFillAmount(fill);
  engine::UITweens::Fill(bottom, fill, 0.6f)->SetEase(engine::Ease::InOutSine);

  FloatDamageNumber(atk);
}

void MonsterLifebar::FloatDamageNumber(int32_t atk) {
  engine::Transform* deduct = ccdeductTransform();
  engine::GameObject* number = TovUtils::Instantiate(kDeductPath, deduct->parent(), deduct->localPosition(),
                                                     deduct->localRotation(), deduct->localScale());
  if (!number) return;
  number->SetActive(true);
  // Left behind where the hit happened rather than carried along with the bar.
  number->transform()->SetParent(transform()->parent(), true);
  if (auto* text = number->GetComponent<engine::Text>()) {
    text->SetText("-" + GameManager::KM(atk));
    // The fade starts as the 0.3 s drift ends and is over at 0.45 s, shortly before the number is
    // destroyed at 0.5 s.
    engine::UITweens::Fade(text, 0, 0.15f)->SetDelay(0.3f);
  }
  const engine::Vector3 drift(static_cast<float>(engine::Random::Range(-32, 32)),
                              static_cast<float>(engine::Random::Range(40, 60)), 0);
  engine::TransformTweens::LocalMove(number->transform(), drift, 0.3f)
      ->SetRelative()
      ->SetEase(engine::Ease::OutSine);
  engine::Destroy(number, 0.5f);
}

ENGINE_REGISTER_CLASS(MonsterLifebar, Lifebar) {}
