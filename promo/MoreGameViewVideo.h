#pragma once
// The full-screen page of a reward video or an interstitial: plays the ad's
// media, counts down to the reward (reward video) or to the end of the
// play time (interstitial), lets the player skip once the skip delay has
// passed, slides in a floating card with the promoted app, ends on a card
// with its rating and comments, and offers one feedback choice, a sound
// switch and, for a package ad, the package download. One page is live at
// a time for both formats; it survives scene loads.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/render/Texture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "promo/MoreGameViewGenericity.h"
#include "promo/MoreGameViewVideoDownloadButton.h"
#include "shell/ChildAccessors.h"

class MoreGameUrlResObject;

class MoreGameViewVideo : public MoreGameViewGenericity<MoreGameViewVideo> {
  CC_NODE(background)
  CC_NODE(VideoPlayer)
  CC_NODE(EndingPage)
  CC_NODE(EndingBG)
  CC_ENGINE_COMPONENT(EndingBG, RawImage)
  CC_NODE(EndingFrame)
  CC_NODE(Feedback)
  CC_NODE(Sound)
  CC_ENGINE_COMPONENT(Sound, Image)
  CC_NODE(Indicate)
  CC_NODE(IndicateText)
  CC_ENGINE_COMPONENT(IndicateText, Text)
  CC_NODE(Close)
  CC_NODE(FloatFrame)
  CC_NODE(FeedbackPage)
  CC_NODE(FeedbackPageCover)
  CC_NODE(FeedbackPageItems)
  CC_NODE(TipsFrame)
  CC_ENGINE_COMPONENT(TipsFrame, CanvasGroup)

 public:
  static constexpr const char* kTemplate = "Prefabs/MoreGameVideoTemplate";
  // The sound switch's two icons.
  static constexpr const char* kSoundAtlas = "Textures/moreGameSound";
  static constexpr const char* kSoundOffSprite = "moreGameSound_Off";
  static constexpr const char* kSoundOnSprite = "moreGameSound_On";
  static constexpr const char* kPackageFolder = "temp_apk";
  static constexpr float kNever = 999999;

  enum class state { playing = 0, playing_skip = 1, playing_rewardsGetted = 2, ending = 3 };

  // The page made from its template as a root object; none when the template is missing.
  static MoreGameViewVideo* Create();

  std::function<void(bool rewarded)> onCloseWithRewards;
  bool mRewardsHasGetted = false;
  int mPauseTimes = 0;
  state mState = state::playing;
  float mRewardTime = kNever;
  float mPlayTime = kNever;
  float mSkipTime = kNever;
  bool mMute = false;
  std::shared_ptr<engine::Texture> mAppIcon;
  std::shared_ptr<engine::Texture> mEndingBackground;
  engine::Ref<MoreGameViewVideoDownloadButton> mDownloadButton;

  bool pause() const { return mPauseTimes > 0; }
  // Counts: the page stays paused until every pause is lifted.
  void SetPause(bool pause);
  bool rewardsHasGetted() const { return mRewardsHasGetted; }
  void SetRewardsHasGetted(bool got) { mRewardsHasGetted = got; }

  void Display(MoreGameGroup* group) override;
  void Close() override;

  void SetIndicateText(const std::string& text);
  void ShowCloseBtn();
  void Switch2Ending();
  void ShowTips();
  void InitFloatFrame(MoreGameUrlResObject* download);
  void InitEndingPage(MoreGameUrlResObject* download);
  void InitDownloadButton(engine::GameObject* node, MoreGameUrlResObject* download);

  void OnClickClose();
  void OnClickBackground();
  void OnClickIndicate();
  void OnClickSound();
  void OnClickFeedback();
  void OnClickFeedbackPageCover();
  void OnClickFeedbackItem(engine::GameObject* item);
  void OnInstallApk(MoreGameUrlResObject* download);

  void Awake() override;
  void Update() override;
  void OnApplicationFocus(bool focus) override;
  void OnDestroy() override;

 private:
  void OnClick(engine::GameObject* node, void (MoreGameViewVideo::*handler)());
  // The page cannot show this group: it is let go, and the page closes as if the player had closed it.
  bool CanShow(const MoreGameGroup* group) const;
  bool mFocusLost = false;
  // What the indicator last showed, so it is rewritten only when that changes.
  int64_t mShownCount = -1;
  state mShownState = state::ending;
};
