/*
 * Extends the common display with what a card needs: a click on its own button and two texts. The
 * base Display runs first and shows the media; the group must have a material, as its texts are
 * read unchecked.
 */
#include "promo/MoreGameViewNative.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "promo/MoreGameGroup.h"

namespace {
const bool kResetRegistered =
    engine::Engine::AddProcessReset([] { MoreGameViewGenericity<MoreGameViewNative>::active = nullptr; });
}  // namespace

void MoreGameViewNative::Display(MoreGameGroup* group) {
  MoreGameView::Display(group);
  if (auto* button = GetComponent<engine::Button>())
    button->onClick.Add(this, [self = engine::Ref<MoreGameViewNative>(this)] {
      if (MoreGameViewNative* view = self.Get()) view->Present();
    });
  SetText("Description", group->material->description);
  SetText("Title", group->material->title);
}

ENGINE_REGISTER_CLASS_AS(MoreGameViewGenericity<MoreGameViewNative>, MoreGameView,
                         "MoreGameViewGenericity<MoreGameViewNative>", MoreGameViewGenericityNative) {}
ENGINE_REGISTER_CLASS(MoreGameViewNative, MoreGameViewGenericity<MoreGameViewNative>) {}
