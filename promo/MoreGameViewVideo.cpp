/*
 * Runs a video ad's page from playback to its ending page. Display loads the media, starts three
 * countdowns (reward, play and skip) and, for a downloadable app, prepares a download shared by
 * the floating card and the ending page. Update drives the state from those countdowns, and a
 * click can move it on to the ending as well. Pauses are counted, since the feedback page, a loss
 * of focus and the ending can overlap. Close tells the caller whether the reward was earned.
 */
#include "promo/MoreGameViewVideo.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/assets/Instantiate.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/WallClock.h"
#include "engine/platform/FileStore.h"
#include "engine/platform/PersistentStorage.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITweens.h"
#include "promo/MoreGameGroup.h"
#include "promo/MoreGameText.h"
#include "promo/MoreGameUrlResObject.h"

namespace {

const bool kResetRegistered =
    engine::Engine::AddProcessReset([] { MoreGameViewGenericity<MoreGameViewVideo>::active = nullptr; });

// 100-nanosecond steps from 0001-01-01 to 1970-01-01.
constexpr int64_t kTicksAtUnixEpoch = 621355968000000000;

// Passes a null node through as null, so callers can test the result once.
engine::RectTransform* RectOf(engine::GameObject* node) { return node ? node->rectTransform() : nullptr; }

void SetNodeText(engine::GameObject* parent, std::string_view name, const std::string& text) {
  if (auto* label = MoreGameView::FindComponent<engine::Text>(parent, name)) label->SetText(text);
}

void SetNodeTexture(engine::GameObject* parent, std::string_view name, std::shared_ptr<const engine::Texture> texture) {
  if (auto* image = MoreGameView::FindComponent<engine::RawImage>(parent, name)) image->SetTexture(std::move(texture));
}

}  // namespace

MoreGameViewVideo* MoreGameViewVideo::Create() {
  engine::GameObject* made = engine::Instantiate(kTemplate);
  return made ? made->AddComponent<MoreGameViewVideo>() : nullptr;
}

// Binds a button to a member function. A missing node or button is skipped, and the weak reference
// lets a late click find the page gone.
void MoreGameViewVideo::OnClick(engine::GameObject* node, void (MoreGameViewVideo::*handler)()) {
  auto* button = node ? node->GetComponent<engine::Button>() : nullptr;
  if (!button) return;
  button->onClick.Add(this, [self = engine::Ref<MoreGameViewVideo>(this), handler] {
    if (MoreGameViewVideo* page = self.Get()) (page->*handler)();
  });
}

void MoreGameViewVideo::Awake() {
  MoreGameViewGenericity::Awake();
  engine::DontDestroyOnLoad(gameObject());
  OnClick(ccClose(), &MoreGameViewVideo::OnClickClose);
  OnClick(ccbackground(), &MoreGameViewVideo::OnClickBackground);
  OnClick(ccFeedback(), &MoreGameViewVideo::OnClickFeedback);
  OnClick(ccSound(), &MoreGameViewVideo::OnClickSound);
  OnClick(ccIndicate(), &MoreGameViewVideo::OnClickIndicate);
  OnClick(ccFeedbackPageCover(), &MoreGameViewVideo::OnClickFeedbackPageCover);
  if (engine::GameObject* items = ccFeedbackPageItems())
    for (engine::Button* button : items->GetComponentsInChildren<engine::Button>(true)) {
      // The list can include the container itself, whose button is no feedback choice.
      if (button->gameObject() == items) continue;
      button->onClick.Add(this, [self = engine::Ref<MoreGameViewVideo>(this),
                                 item = engine::Ref<engine::GameObject>(button->gameObject())] {
        if (MoreGameViewVideo* page = self.Get()) page->OnClickFeedbackItem(item.Get());
      });
    }
  // Made outside its template (as a bare component) the page has nothing to hide.
  for (engine::GameObject* hidden : {ccClose(), ccEndingPage(), ccFeedbackPage()})
    if (hidden) hidden->SetActive(false);
  if (ccTipsFrame()) ccTipsFrame_CanvasGroup()->SetAlpha(0);
  // The card starts here; InitFloatFrame slides it up to 100 and Switch2Ending sends it back to
  // -150.
  if (engine::RectTransform* frame = RectOf(ccFloatFrame())) frame->SetAnchoredPosition({0, -150});
}

// Names what the page later reads without checking: Display dereferences the icon and the ending
// background, and Update the format info.
bool MoreGameViewVideo::CanShow(const MoreGameGroup* group) const {
  return group->adFormatInfo && group->material && group->material->icon && group->material->endingBackground;
}

void MoreGameViewVideo::Display(MoreGameGroup* group) {
  if (!CanShow(group)) {
    engine::Log::Warning("a promotion video has no icon, ending or format info; its page closes");
    // The base Display is skipped, so the group is set by hand for Close and OnDestroy to find.
    // onDisplay is not raised, but the close callbacks still run.
    moreGameGroup = group;
    group->SetState(MoreGameState::Displaying);
    Close();
    return;
  }
  // Has to come before the sound button and the audio setup below, because it is the base Display
  // that fills videoPlayer.
  MoreGameView::Display(group);
  const MoreGameMaterial& material = *group->material;
  const MoreGameAdFormatInfo& info = *group->adFormatInfo;
  mAppIcon = LoadTexture(*material.icon);
  mEndingBackground = LoadTexture(*material.endingBackground);
  ccSound()->SetActive(videoPlayer.Get() != nullptr);
  mPlayTime = static_cast<float>(info.duration);
  // The reward is held within the play time, since Update stops counting at the ending: a delay of
  // 30 on a 15 second video becomes 15. A negative duration counts as 0 for this limit.
  if (group->adFormat == MoreGameFormat::RewardVideo)
    mRewardTime = static_cast<float>(std::clamp(info.rewardDelay, 0, std::max(info.duration, 0)));
  mSkipTime = info.closableDelay < 0 ? kNever : static_cast<float>(info.closableDelay);
  if (engine::VideoPlayer* player = videoPlayer.Get()) {
    player->SetDirectAudioMute(0, false);
    player->SetDirectAudioMute(1, false);
  }

  MoreGameUrlResObject* download = nullptr;
  engine::FileStore& files = engine::PersistentStorage::Current().files();
  // Packages from earlier displays are removed before a new one gets its name.
  if (group->targetType == MoreGameTargetType::Downloadable_App) files.DeleteFolder(kPackageFolder);
  // A package folder the data folder refuses (a link) gets no download.
  if (group->targetType == MoreGameTargetType::Downloadable_App && files.MakeFolder(kPackageFolder)) {
    // The clock's seconds become 100-nanosecond steps, 10000000 to a second. As that only changes
    // once a second, the random number keeps names made within the same second apart.
    const int64_t ticks = engine::WallClock::NowUnix() * 10000000 + kTicksAtUnixEpoch;
    group->apkFile = fmt::format("{0}/{1}_{2}", kPackageFolder, ticks, engine::Random::Range(0, 2147483647));
    group->apkDiskPath = (files.root() / group->apkFile).string();
    // The download is a child of the page, so it is destroyed with it and an unfinished request is
    // aborted.
    download = MoreGameUrlResObject::Create(group->url, group->apkFile, transform());
    download->onCompleted.Add(this, [self = engine::Ref<MoreGameViewVideo>(this)](MoreGameUrlResObject* d) {
      if (MoreGameViewVideo* page = self.Get()) page->OnInstallApk(d);
    });
  }
  // For other target types download is still null here, and the buttons get only their texts.
  InitFloatFrame(download);
  InitEndingPage(download);
}

void MoreGameViewVideo::InitDownloadButton(engine::GameObject* node, MoreGameUrlResObject* download) {
  if (!node) return;
  const MoreGameMaterial& material = *moreGameGroup->material;
  if (download) {
    auto* button = node->AddComponent<MoreGameViewVideoDownloadButton>();
    // Called for the card first and the ending page second, so when both have the node the ending
    // page's button is the one OnClickBackground uses.
    mDownloadButton = button;
    button->Init(download, material.buttonTextDownloading.value_or(""), material.buttonTextCompleted.value_or(""),
                 [self = engine::Ref<MoreGameViewVideo>(this)](MoreGameUrlResObject* d) {
                   if (MoreGameViewVideo* page = self.Get()) page->OnInstallApk(d);
                 });
  }
  // Both nodes start with the initial text and a full bar, with or without a download.
  SetNodeText(node, "desc", material.buttonTextInitial.value_or(""));
  if (auto* value = FindComponent<engine::Image>(node, "value")) value->SetFillAmount(1);
}

void MoreGameViewVideo::InitFloatFrame(MoreGameUrlResObject* download) {
  engine::GameObject* frame = ccFloatFrame();
  const MoreGameMaterial& material = *moreGameGroup->material;
  InitDownloadButton(FindAll(frame, "download"), download);
  // The card waits for the ad's card delay, then rises in 0.3 seconds.
  engine::UITweens::MoveAnchoredY(RectOf(frame), 100, 0.3f)
      ->SetDelay(static_cast<float>(moreGameGroup->adFormatInfo->cardDelay));
  SetNodeText(frame, "description", material.description);
  SetNodeText(frame, "appname", material.title);
  SetNodeTexture(frame, "appicon", mAppIcon);
}

// Fills the ending page while it is still hidden, so Switch2Ending only has to activate it.
void MoreGameViewVideo::InitEndingPage(MoreGameUrlResObject* download) {
  const MoreGameMaterial& material = *moreGameGroup->material;
  InitDownloadButton(FindAll(ccEndingPage(), "download"), download);
  ccEndingBG_RawImage()->SetTexture(mEndingBackground);
  engine::GameObject* frame = ccEndingFrame();
  SetNodeText(frame, "description", material.description);
  SetNodeText(frame, "appname", material.title);
  SetNodeTexture(frame, "appicon", mAppIcon);
  SetNodeText(frame, "comment", material.endingComments.value_or(""));
  // One decimal is always written, so 4 reads "4.0".
  SetNodeText(frame, "score", fmt::format("{:.1f}", material.endingStar));
  engine::GameObject* stars = Find(frame, "stars");
  if (!stars) return;
  const auto& row = stars->transform()->children();
  // Each star's first child is the part that fills. A rating of 3.6 fills three stars, the fourth
  // to 0.6 and the fifth not at all. At most five are set, and fewer if the row is shorter.
  for (size_t i = 0; i < 5 && i < row.size(); ++i) {
    const auto& inner = row[i]->children();
    engine::Image* star = inner.empty() ? nullptr : inner[0]->gameObject()->GetComponent<engine::Image>();
    if (star)
      star->SetFillAmount(static_cast<float>(std::clamp(material.endingStar - static_cast<double>(i), 0.0, 1.0)));
  }
}

void MoreGameViewVideo::SetPause(bool paused) {
  // Each pause needs its own release. If focus is lost while the feedback page is open the count
  // is 2; regaining focus leaves 1 and the video stays paused until the page closes. The floor at
  // 0 keeps a surplus release from cancelling a later pause.
  mPauseTimes = paused ? mPauseTimes + 1 : std::max(0, mPauseTimes - 1);
  engine::VideoPlayer* player = videoPlayer.Get();
  if (!player) return;
  if (mPauseTimes > 0)
    player->Pause();
  else
    player->Play();
}

void MoreGameViewVideo::Update() {
  MoreGameGroup* group = moreGameGroup.Get();
  // While paused or at the ending no time is taken off, so the countdowns stand still together
  // with the video.
  if (!group || pause() || mState == state::ending) return;
  const MoreGameAdFormatInfo& info = *group->adFormatInfo;
  const float dt = engine::Time::deltaTime();
  mRewardTime -= dt;
  mPlayTime -= dt;
  mSkipTime -= dt;
  // An interstitial counts down to the end of the video, other formats to the reward.
  const float left = group->adFormat == MoreGameFormat::Interstitial ? mPlayTime : mRewardTime;
  const int64_t count = static_cast<int64_t>(std::ceil(left));
  // The text changes once a second; making it every frame would only churn.
  const bool changed = count != mShownCount || mState != mShownState;
  mShownCount = count;
  mShownState = mState;
  if (mState == state::playing_skip) {
    if (changed) SetIndicateText(MoreGameText::Fill(info.skipTips.value_or(""), std::to_string(count)));
  } else if (mState == state::playing) {
    if (changed) SetIndicateText(MoreGameText::Fill(info.closeTips.value_or(""), std::to_string(count)));
    // The skip text appears on the next frame, when the changed state forces a rewrite.
    if (mSkipTime < 0) mState = state::playing_skip;
  }
  // Checked before the play time, so a reward due at the very end is still granted in the frame
  // that switches to the ending. The new state keeps this block from running twice and ends the
  // countdown text.
  if (mRewardTime < 0 && mState != state::playing_rewardsGetted) {
    ShowCloseBtn();
    SetRewardsHasGetted(true);
    SetIndicateText(info.completeTips.value_or(""));
    engine::UITweens::MoveAnchoredX(RectOf(ccIndicate()), -130, 0.3f);
    mState = state::playing_rewardsGetted;
  }
  if (mPlayTime < 0) Switch2Ending();
}

void MoreGameViewVideo::SetIndicateText(const std::string& text) {
  engine::Text* label = ccIndicateText_Text();
  label->SetText(text);
  engine::RectTransform* indicate = RectOf(ccIndicate());
  // The box follows the width of its text, with 50 to spare.
  indicate->SetSizeWithCurrentAnchors(0, label->preferredWidth() + 50);
}

void MoreGameViewVideo::ShowCloseBtn() {
  engine::Transform* close = ccCloseTransform();
  // Runs at the reward and again at the ending, so a tween left from the first call is stopped.
  // The button is scaled to nothing before it is activated, and grows back after a second.
  engine::Tweens::Kill(close);
  close->SetLocalScale({0, 0, 0});
  ccClose()->SetActive(true);
  engine::TransformTweens::Scale(close, 1.0f, 0.15f)->SetDelay(1);
}

void MoreGameViewVideo::Switch2Ending() {
  ShowCloseBtn();
  engine::RectTransform* floatFrame = RectOf(ccFloatFrame());
  // A slide still waiting for its delay would otherwise bring the card back up over the ending
  // page.
  engine::Tweens::Kill(floatFrame);
  engine::UITweens::MoveAnchoredY(floatFrame, -150, 0.3f);
  ccSound()->SetActive(false);
  ccEndingPage()->SetActive(true);
  engine::RectTransform* endingFrame = RectOf(ccEndingFrame());
  endingFrame->SetAnchoredPosition({0, -100});
  engine::UITweens::MoveAnchoredY(endingFrame, 50, 0.3f)->SetEase(engine::Ease::OutBack);
  // The indicator stays on the ending page only to show that the reward was earned.
  ccIndicate()->SetActive(rewardsHasGetted());
  mState = state::ending;
  // This pause is not released by the page, so opening and closing the feedback page at the ending
  // goes from 1 to 2 and back and does not restart the video.
  SetPause(true);
}

void MoreGameViewVideo::ShowTips() {
  engine::CanvasGroup* tips = ccTipsFrame_CanvasGroup();
  tips->SetAlpha(1);
  // A fade left from an earlier call is stopped, so the tips stay fully visible for one second
  // before fading over the next.
  engine::Tweens::Kill(tips);
  engine::UITweens::Fade(tips, 0, 1)->SetDelay(1);
}

void MoreGameViewVideo::OnClickClose() {
  // The first press during playback leads to the ending page; only a press there closes.
  if (mState == state::ending)
    Close();
  else
    Switch2Ending();
}

void MoreGameViewVideo::OnClickBackground() {
  // With a download the background acts like its button; otherwise the click is reported directly.
  if (MoreGameViewVideoDownloadButton* button = mDownloadButton.Get())
    button->OnClick();
  else
    Present();
}

void MoreGameViewVideo::OnClickIndicate() {
  // In the other states a press on the indicator does nothing.
  if (mState == state::playing_skip) Switch2Ending();
}

void MoreGameViewVideo::OnClickSound() {
  // The choice is kept and the icon changes even when there is no player.
  mMute = !mMute;
  if (engine::VideoPlayer* player = videoPlayer.Get()) {
    player->SetDirectAudioMute(0, mMute);
    player->SetDirectAudioMute(1, mMute);
  }
  engine::Image* icon = ccSound_Image();
  icon->SetAtlasName(kSoundAtlas);
  icon->SetSpriteName(mMute ? kSoundOffSprite : kSoundOnSprite);
}

void MoreGameViewVideo::OnClickFeedback() {
  ccFeedbackPage()->SetActive(true);
  // Released by the cover or by a chosen item, whichever closes the page.
  SetPause(true);
}

void MoreGameViewVideo::OnClickFeedbackPageCover() {
  ccFeedbackPage()->SetActive(false);
  SetPause(false);
}

void MoreGameViewVideo::OnClickFeedbackItem(engine::GameObject* item) {
  // An item that is gone or has no label is reported as empty feedback, as the lookup accepts
  // null.
  auto* label = FindComponent<engine::Text>(item, "text");
  Feedback(label ? label->text() : "");
  RectOf(ccSound())->SetAnchoredPosition({100, 0});
  ccFeedbackPage()->SetActive(false);
  // Feedback can be given once per page: its button is hidden after a choice, and the sound button
  // is moved.
  ccFeedback()->SetActive(false);
  SetPause(false);
  ShowTips();
}

// A finished download is passed on as a click, through the same event as a tap on the ad.
void MoreGameViewVideo::OnInstallApk(MoreGameUrlResObject*) { Present(); }

void MoreGameViewVideo::Close() {
  // The callback and the result are taken out before the base Close destroys the page. The caller
  // hears of the reward last, after onInstanceClosed and onClosed.
  std::function<void(bool)> closed = std::move(onCloseWithRewards);
  const bool rewarded = rewardsHasGetted();
  MoreGameView::Close();
  if (closed) closed(rewarded);
}

void MoreGameViewVideo::OnApplicationFocus(bool focus) {
  // Only a gain that follows a loss lifts the pause the loss added.
  if (focus == !mFocusLost) return;
  mFocusLost = !focus;
  SetPause(!focus);
}

void MoreGameViewVideo::OnDestroy() {
  MoreGameViewGenericity::OnDestroy();
  mAppIcon.reset();
  mEndingBackground.reset();
}

ENGINE_REGISTER_CLASS_AS(MoreGameViewGenericity<MoreGameViewVideo>, MoreGameView,
                         "MoreGameViewGenericity<MoreGameViewVideo>", MoreGameViewGenericityVideo) {}
ENGINE_REGISTER_CLASS(MoreGameViewVideo, MoreGameViewGenericity<MoreGameViewVideo>) {}
