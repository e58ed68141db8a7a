#pragma once
// The splash of the first scene: the edition's logos for 3 s, then (in
// editions that show them) the health tips for 2 s more, then the
// completion action. It goes with its scene at the first scene change.
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "shell/ChildAccessors.h"

class SplashNode : public engine::Behaviour {
  CC_ROOT(SplashNode)
  CC_NODE(Canvas)
  CC_NODE(logoNode)
  CC_ENGINE_COMPONENT(logoNode, CanvasGroup)
  CC_NODE(marovaneLogo)
  CC_NODE(kestalooLogo)
  CC_NODE(taptapLogo)
  CC_NODE(signature)
  CC_NODE(healthTips)
  CC_ENGINE_COMPONENT(healthTips, Text)
  CC_NODE(rightage)

 public:
  std::function<void()> onCompleted;

  void Awake() override;
  void Show(std::function<void()> callback);
  void OnSplashCompleted();

 private:
  void ShowHealthTips();
};
