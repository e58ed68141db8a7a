#pragma once
// The popup that opens when gems or coins run short: it shows the current
// level's free amount of one currency and grants it for every rewarded video
// watched from it, until the player closes it. It opens only beside a live
// coin and gem bar, beneath it, so the bar's counts stay in sight.
#include <cstdint>

#include "data/GameManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/ChildAccessors.h"
#include "shell/CustomButton.h"
#include "shell/PopupPanel.h"

class CurrencyGetfreeBox final : public PopupPanel {
  CC_NODE(title)
  CC_ENGINE_COMPONENT(title, Text)
  CC_NODE(icon)
  CC_ENGINE_COMPONENT(icon, Image)
  CC_NODE(littleIcon)
  CC_ENGINE_COMPONENT(littleIcon, Image)
  CC_NODE(count)
  CC_ENGINE_COMPONENT(count, Text)
  CC_NODE(get)
  CC_COMPONENT(get, CustomButton)
  CC_NODE(close)
  CC_COMPONENT(close, CustomButton)

 public:
  enum class CurrencyGetfreeBoxType : int32_t { gem = 0, gold = 1 };

  // The placement of the box's video and the amount each video grants.
  GameManager::eAdsTag mAdsTag = GameManager::eAdsTag::none;
  int32_t mGetfreeCount = 0;

  // Nothing without a live coin and gem bar.
  static void ShowGem();
  static void ShowGold();
  // Under the bar's parent; none, and nothing made, without a live bar.
  static CurrencyGetfreeBox* Create();

  // Fills the box from the level current now.
  void SetType(CurrencyGetfreeBoxType type);
  // The buttons wait for the video's answer: a second tap cannot start a
  // second video, nor close the box under a paying one.
  void OnClickGetfree();

  void Awake() override;
};
