#pragma once
// The one-line toast: slides in, stays for a while and fades out. There is
// at most one; a new Show reuses the toast on screen and restarts it.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "shell/ChildAccessors.h"

class Tips : public engine::Behaviour {
  CC_ROOT(Tips)
  CC_ENGINE_COMPONENT(Tips, CanvasGroup)
  CC_NODE(Text)
  CC_ENGINE_COMPONENT(Text, Text)

 public:
  // The toast on screen, or none.
  static engine::Ref<Tips> sLastTips;

  // At local height posY under the root canvas, for duration seconds of
  // unscaled time. Without a root canvas it logs and shows nothing.
  static void Show(const std::string& text, float posY, int fontSize, float duration);

  void Awake() override;
  void OnDestroy() override;

 private:
  void Present(const std::string& text, float posY, int fontSize, float duration);
  static const bool kResetRegistered;
};
