/*
 * Show builds a banner when sLastTips holds none, with its slide and nudge, and Refresh then fills
 * a new or a live banner alike. Complete starts the leaving tweens through ExecuteComplete and
 * lets go of the static reference. The nudge moves the root while the slides move the background,
 * so the two never write the same position.
 */
#include "level/TaskTips.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/Engine.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITweens.h"
#include "shell/VistaAtlas.h"

namespace {

// The background enters from this far to the right of its place and leaves as far to the left.
constexpr float kSlide = 128;
constexpr float kFadeDuration = 0.15f;
constexpr float kTypeDuration = 1;
// The banner's width beyond its text: the icon and the margins.
constexpr float kFrameWidth = 260;
// The leaving fade and slide start at 2 s and end at 2.15 s. kLifetime must stay above that sum,
// or the banner would vanish in mid-slide.
constexpr float kLeaveDelay = 2;
constexpr float kLifetime = 2.5f;
const engine::Color kDoneGreen{29 / 255.0f, 165 / 255.0f, 138 / 255.0f, 1};

// Waits 5 s, then a sideways nudge of 1 s, for as long as the banner lives.
void Nudge(engine::RectTransform* banner) {
  const engine::Ref<engine::RectTransform> ref(banner);
  // The outer function reads the resting position and returns the one that writes it plus the
  // punch's offset, so an offset of zero puts the banner back exactly.
  auto nudge = engine::Tweens::Punch(
      [ref] {
        const engine::Vector2 start = ref->anchoredPosition();
        return [ref, start](const engine::Vector3& o) { ref->SetAnchoredPosition(start + engine::Vector2(o)); };
      },
      {16, 0, 0}, 1, 10, 1);
  auto loop = engine::Tweens::NewSequence();
  // A round takes 6 s, so the nudges start 5 s, 11 s and 17 s after the banner is made, and so on.
  loop->AppendInterval(5)->Append(nudge);
  loop->SetLoops(-1)->SetTarget(banner);
}

}  // namespace

engine::Ref<TaskTips> TaskTips::sLastTips;

const bool TaskTips::kResetRegistered = engine::Engine::AddProcessReset([] { sLastTips = nullptr; });

void TaskTips::Show(const std::string& text, const std::string& icon) {
  if (!sLastTips) {
    engine::Canvas* canvas = TovUtils::RootCanvas();
    engine::GameObject* made = TovUtils::Instantiate("UI/Prefabs/TaskTips", canvas ? canvas->transform() : nullptr);
    if (!made) return;
    TaskTips* tips = made->AddComponent<TaskTips>();
    sLastTips = tips;
    made->transform()->SetAsFirstSibling();
    if (engine::GameObject* background = tips->ccbackground()) {
      // Refresh fades it in, so a new banner appears while it slides; a later Show on the live
      // banner changes the content without sliding again.
      if (auto* group = tips->ccbackground_CanvasGroup()) group->SetAlpha(0);
      if (engine::RectTransform* slide = background->rectTransform()) {
        slide->SetAnchoredPosition({kSlide, 0});
        engine::UITweens::MoveAnchored(slide, {0, 0}, 0.3f)->SetEase(engine::Ease::OutBack);
      }
    }
    if (engine::RectTransform* banner = made->rectTransform()) Nudge(banner);
  }
  sLastTips->Refresh(text, icon);
}

void TaskTips::Refresh(const std::string& text, const std::string& icon) {
  engine::Text* label = ccText() ? ccText_Text() : nullptr;
  engine::GameObject* background = ccbackground();
  if (label) {
    // The whole text is set first so that its width can be measured, then cleared for typing. A
    // text 300 wide gives a frame of 560; measured after the clearing, the frame would not fit the
    // task.
    label->SetText(text);
    if (engine::RectTransform* frame = background ? background->rectTransform() : nullptr)
      frame->SetSizeDelta({label->preferredWidth() + kFrameWidth, frame->sizeDelta().y});
    label->SetText("");
    // A Show soon after another finds the earlier text still being typed; that tween must stop
    // before a new one writes to the label.
    engine::Tweens::Kill(label);
    engine::UITweens::Type(label, text, kTypeDuration);
  }
  if (auto* group = background ? ccbackground_CanvasGroup() : nullptr) {
    engine::Tweens::Kill(group);
    engine::UITweens::Fade(group, 1, kFadeDuration);
  }
  if (engine::Image* picture = ccicon() ? ccicon_Image() : nullptr) {
    picture->SetSprite(VistaAtlas::GetSprite(icon));
    picture->SetNativeSize();
  }
  // Scale zero hides the tick and is also where ExecuteComplete's bounce to full size begins.
  if (engine::GameObject* tick = cccompleted()) tick->transform()->SetLocalScale(engine::Vector3(0));
}

void TaskTips::Complete() {
  TaskTips* tips = sLastTips.Get();
  if (!tips) return;
  tips->ExecuteComplete();
  // A following Show makes a new banner while this one leaves.
  sLastTips = nullptr;
}

void TaskTips::ExecuteComplete() {
  if (engine::GameObject* tick = cccompleted())
    engine::TransformTweens::Scale(tick->transform(), 1.0f, 0.6f)->SetEase(engine::Ease::OutBounce);
  if (engine::GameObject* background = ccbackground()) {
    // Five passes of 0.15 s go to green, back, green, back, green: an odd count, so the banner
    // stays green after 0.75 s.
    if (engine::Image* image = ccbackground_Image())
      engine::UITweens::Tint(image, kDoneGreen, kFadeDuration)->SetLoops(5, engine::LoopType::Yoyo);
    if (auto* group = ccbackground_CanvasGroup()) engine::UITweens::Fade(group, 0, kFadeDuration)->SetDelay(kLeaveDelay);
    if (engine::RectTransform* slide = background->rectTransform())
      engine::UITweens::MoveAnchoredX(slide, -kSlide, kFadeDuration)->SetDelay(kLeaveDelay);
  }
  // Timed on its own rather than tied to the fade, so the banner goes even when it has no
  // background to animate.
  engine::Destroy(gameObject(), kLifetime);
}

ENGINE_REGISTER_CLASS(TaskTips, engine::Behaviour) {}
