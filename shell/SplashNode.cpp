/*
 * Runs the splash as a chain of delayed tweens that end in a completion action. Show sets which
 * logos are visible from DifferenceManager and starts the timers; the health tips and the privacy
 * dialogue are steps that an edition can leave out. The action is kept in onCompleted, because it
 * is needed only at the last step.
 */
#include "shell/SplashNode.h"

#include "engine/core/ClassRegistry.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/UITweens.h"
#include "shell/DifferenceManager.h"
#include "shell/MessageAgree.h"
#include "shell/ScreenTexts.h"

using engine::UITweens;

namespace {
// The health tip's object is bound by its name, so its text cannot come by the "@" name rule.
constexpr const char* kHealthTipsKey = "@1101";
}  // namespace

void SplashNode::Awake() {
  ScreenTexts::Localize(gameObject());
  if (!cchealthTips()) return;
  if (engine::Text* tips = cchealthTips_Text()) tips->SetText(ScreenTexts::Text(kHealthTipsKey));
}

void SplashNode::Show(std::function<void()> callback) {
  onCompleted = std::move(callback);
  auto show = [](engine::GameObject* node, bool visible) {
    if (node) node->SetActive(visible);
  };
  show(ccsignature(), DifferenceManager::showSignature());
  show(cctaptapLogo(), DifferenceManager::showTaptapLogo());
  show(ccmarovaneLogo(), DifferenceManager::showMarovaneLogo());
  show(cckestalooLogo(), DifferenceManager::showKestalooLogo());
  show(ccrightage(), DifferenceManager::showRightAge());
  engine::TransformTweens::Scale(cclogoNodeTransform(), 1.06f, 4);
  engine::CanvasGroup* logos = cclogoNode_CanvasGroup();
  UITweens::Fade(logos, 1, 0.3f)->SetDelay(0.3f);
  // A zero-length fade to the alpha already reached serves as a 3 s timer, counted from Show.
  UITweens::Fade(logos, 1, 0)->SetDelay(3)->OnComplete([this] {
    if (DifferenceManager::showHealthTips())
      ShowHealthTips();
    else
      OnSplashCompleted();
  });
}

void SplashNode::ShowHealthTips() {
  UITweens::Fade(cclogoNode_CanvasGroup(), 0, 0.3f);
  engine::Text* tips = cchealthTips_Text();
  UITweens::Fade(tips, 1, 0.3f)->SetDelay(0.3f);
  // The same kind of timer: 2 s from the start of this step, including the 0.3 s cross-fade.
  UITweens::Fade(tips, 1, 0)->SetDelay(2)->OnComplete([this] { OnSplashCompleted(); });
}

void SplashNode::OnSplashCompleted() {
  if (DifferenceManager::showPrivacyAgree()) {
    // The action is handed to the dialogue here and is not called directly.
    MessageAgree::Create(ScreenTexts::Text(DifferenceManager::privacyStringKey()), ccCanvasTransform(), onCompleted);
    return;
  }
  if (onCompleted) onCompleted();
}

ENGINE_REGISTER_CLASS(SplashNode, engine::Behaviour) {}
