/*
 * Draws one day of the sign-in page in a single call: the icon and the amount first, then whatever
 * the day's state adds to them.
 */
#include "panels/SignintPageItem.h"

#include <algorithm>

#include "data/GameManager.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Text.h"
#include "shell/VistaAtlas.h"

void SignintPageItem::Set(const SigninTemplate& signinTemplate, State state) {
  engine::Image* icon = ccicon_Image();
  icon->SetSprite(VistaAtlas::GetSprite(signinTemplate.icon));
  icon->SetNativeSize();
  // The larger count is shown: 0 coins and 5 gems give "x5"; with both at 0 the text is empty.
  const int32_t count = std::max(signinTemplate.coinRewardCount, signinTemplate.gemRewardCount);
  ccdescription_Text()->SetText(count > 0 ? "x" + engine::ToText(count) : std::string());
  switch (state) {
    case State::current:
      GameManager::Display(icon);
      ccbg_Image()->SetSprite(VistaAtlas::GetSprite("Bottomframe2_grey2"));
      break;
    case State::getted:
      ccgetted()->SetActive(true);
      break;
    case State::wait:
      break;
  }
}

ENGINE_REGISTER_CLASS(SignintPageItem, engine::Behaviour) {}
