#pragma once
// The coin and gem bar of the home screen and the weapon shop: at most one
// lives at a time, reached through `instance`. Coin and gem flights end at
// its icons.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "shell/ChildAccessors.h"

class TokenBox final : public engine::Behaviour {
  CC_ROOT(TokenBox)
  CC_NODE(coinIcon)
  CC_NODE(gemIcon)

 public:
  // The live bar; none while there is none.
  static engine::Ref<TokenBox> instance;

  // The live bar unchanged (parent ignored), else a new one under parent.
  // None (logged) when the template cannot be made.
  static TokenBox* Create(engine::Transform* parent);

  void Awake() override;
  void OnDestroy() override;

 private:
  static const bool kResetRegistered;
};
