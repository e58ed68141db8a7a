#pragma once
// The hit counter of the level HUD: each counted hit raises the number with
// a punch and a freshly spun burst; three seconds without one remove it, so
// the next hit starts again at 1.
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "shell/ChildAccessors.h"

class ComboHits : public engine::Behaviour {
  CC_ROOT(ComboHits)
  CC_NODE(bg)
  CC_NODE(count)
  CC_ENGINE_COMPONENT(count, Text)

 public:
  // The live counter, or none.
  static engine::Ref<ComboHits> comboHits;

  // Counts one hit on the live counter, making it under parent when there
  // is none.
  static void Show(engine::Transform* parent);

  void Add();
  void OnAutoHide();

  void Awake() override;
  void OnDestroy() override;

  int32_t mCombo = 0;

 private:
  static const bool kResetRegistered;
};
