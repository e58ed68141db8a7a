/*
 * Insets a UI rectangle by the screen's safe-area margins.
 */
#include "shell/ScreenAdapter.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "shell/TovUtils.h"

void ScreenAdapter::Awake() {
  engine::RectTransform* rt = gameObject()->rectTransform();
  if (!rt) {
    engine::Log::Warning("screen adapter '{}' is not on a UI rectangle", name());
    return;
  }
  // Read before either offset is set, as setting one changes the size. The margins are fractions
  // of it: a width of 1000 and a left margin of 0.05 give 50.
  const engine::Rect rect = rt->rect();
  const float w = rect.width, h = rect.height;
  rt->SetOffsetMin({w * TovUtils::safeAreaLeft(), h * TovUtils::safeAreaBottom()});
  rt->SetOffsetMax({-w * TovUtils::safeAreaRight(), -h * TovUtils::safeAreaTop()});
}

ENGINE_REGISTER_CLASS(ScreenAdapter, engine::Behaviour) {}
