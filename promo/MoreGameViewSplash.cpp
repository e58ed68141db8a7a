/*
 * Chooses and builds one of two splash layouts and wires up their shared buttons. Create
 * instantiates the template and adds the matching view, Awake keeps it across scene loads, and
 * each layout calls BindButtons from its own Display with the name of its closing button.
 */
#include "promo/MoreGameViewSplash.h"

#include "engine/assets/Instantiate.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "promo/MoreGameGroup.h"
#include "promo/MoreGameViewSplashFullScreen.h"
#include "promo/MoreGameViewSplashHalfScreen.h"

namespace {
const bool kResetRegistered =
    engine::Engine::AddProcessReset([] { MoreGameViewGenericity<MoreGameViewSplash>::active = nullptr; });
}  // namespace

MoreGameViewSplash* MoreGameViewSplash::Create(MoreGameGroup* group) {
  // Only one creative type selects the full screen; every other type, and a group without format
  // info, gets the half screen.
  const bool fullScreen =
      group->adFormatInfo && group->adFormatInfo->creativeType == MoreGameAdFormatInfo::CreativeType::mintegral;
  engine::GameObject* made = engine::Instantiate(fullScreen ? kFullScreenTemplate : kHalfScreenTemplate);
  if (!made) return nullptr;
  if (fullScreen) return made->AddComponent<MoreGameViewSplashFullScreen>();
  return made->AddComponent<MoreGameViewSplashHalfScreen>();
}

void MoreGameViewSplash::Awake() {
  // The base call records this view as the active one, so an override that left it out would lose
  // the limit of one live splash.
  MoreGameViewGenericity::Awake();
  engine::DontDestroyOnLoad(gameObject());
}

void MoreGameViewSplash::BindButtons(const char* closeButton) {
  const engine::Ref<MoreGameViewSplash> self(this);
  if (auto* media = FindComponent<engine::Button>("VideoPlayer"))
    media->onClick.Add(this, [self] {
      if (MoreGameViewSplash* view = self.Get()) view->Present();
    });
  if (auto* close = FindComponent<engine::Button>(closeButton))
    close->onClick.Add(this, [self] {
      // Close destroys the view during this call, so nothing that uses the view may follow it.
      if (MoreGameViewSplash* view = self.Get()) view->Close();
    });
}

ENGINE_REGISTER_CLASS_AS(MoreGameViewGenericity<MoreGameViewSplash>, MoreGameView,
                         "MoreGameViewGenericity<MoreGameViewSplash>", MoreGameViewGenericitySplash) {}
ENGINE_REGISTER_CLASS(MoreGameViewSplash, MoreGameViewGenericity<MoreGameViewSplash>) {}
