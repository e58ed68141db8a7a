#pragma once
// The coin and gem bar of the home screen and the weapon shop: at most one
// lives at a time, reached through `instance`. It redraws a count inside
// every write of its balance; coin and gem flights end at its icons.
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "shell/ChildAccessors.h"

class TokenBox final : public engine::Behaviour {
  CC_ROOT(TokenBox)
  CC_ENGINE_COMPONENT(TokenBox, CanvasGroup)
  CC_NODE(coinIcon)
  CC_NODE(coinCount)
  CC_ENGINE_COMPONENT(coinCount, Text)
  CC_NODE(gemIcon)
  CC_NODE(gemCount)
  CC_ENGINE_COMPONENT(gemCount, Text)

 public:
  // The live bar; none while there is none.
  static engine::Ref<TokenBox> instance;

  // The live bar unchanged (parent ignored), else a new one under parent.
  // None (logged) when the template cannot be made.
  static TokenBox* Create(engine::Transform* parent);

  // Coins or gems flying from begin to the live bar's icon, with their
  // sound; nothing at all while no bar lives.
  static void FlyCoinFrom(engine::Transform* begin);
  static void FlyGemFrom(engine::Transform* begin);

  void OnCoinChanged(int32_t count);
  void OnGemChanged(int32_t count);
  // Only the bar's alpha changes; the counts keep following the balances.
  // Called by name from the layout's animations.
  void Show();
  void Hide();

  void Awake() override;
  void OnDestroy() override;

 private:
  void SetAlpha(float alpha);
  static const bool kResetRegistered;
};
