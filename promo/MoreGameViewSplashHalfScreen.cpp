/*
 * Fills the half-screen layout with the host application's name and icon and the ad's own texts,
 * after the common Display has shown the media.
 */
#include "promo/MoreGameViewSplashHalfScreen.h"

#include "engine/core/ClassRegistry.h"
#include "engine/platform/Application.h"
#include "engine/ui/RawImage.h"
#include "promo/MoreGameGroup.h"
#include "promo/MoreGameManager.h"

void MoreGameViewSplashHalfScreen::Display(MoreGameGroup* group) {
  MoreGameView::Display(group);
  BindButtons("Continue");
  const MoreGameAdFormatInfo* info = group->adFormatInfo ? &*group->adFormatInfo : nullptr;
  SetText("appname", engine::Application::productName());
  // A missing tip or title is written as an empty text, so whatever the template holds there does
  // not stay visible.
  SetText("description", info && info->jumpTips ? *info->jumpTips : "");
  SetText("title", info && info->adTitle ? *info->adTitle : "");
  if (auto* icon = FindComponent<engine::RawImage>("appicon")) {
    const std::shared_ptr<const engine::Texture>& texture = MoreGameManager::Instance()->appIcon;
    icon->SetTexture(texture);
    // With no icon the image is made fully transparent, so that no blank rectangle is drawn in its
    // place.
    icon->SetColor(engine::Color(1, 1, 1, texture ? 1.0f : 0.0f));
  }
}

ENGINE_REGISTER_CLASS(MoreGameViewSplashHalfScreen, MoreGameViewSplash) {}
