/*
 * Show finds or builds the one box held in sLastTips, and AddText appends an entry to each of four
 * parallel vectors. OnShowContent displays the entry at mIndex and schedules itself by name after
 * that line's duration; this pending call is also what marks a line as still on show. Once the
 * entries run out, or on Hide, Fadeout fades the box and destroys it.
 */
#include "level/TalkTips.h"

#include "combat/Player.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UITweens.h"
#include "shell/VistaAtlas.h"

namespace {

constexpr float kFadeDuration = 0.15f;
constexpr float kTypeDuration = 1;

}  // namespace

engine::Ref<TalkTips> TalkTips::sLastTips;

const bool TalkTips::kResetRegistered = engine::Engine::AddProcessReset([] { sLastTips = nullptr; });

void TalkTips::Show(const std::string& text, const std::string& icon, const std::string& emoji, float duration) {
  if (!sLastTips) {
    engine::Canvas* canvas = TovUtils::RootCanvas();
    engine::GameObject* made = TovUtils::Instantiate("UI/Prefabs/TalkTips", canvas ? canvas->transform() : nullptr);
    if (!made) return;
    TalkTips* tips = made->AddComponent<TalkTips>();
    sLastTips = tips;
    made->transform()->SetAsFirstSibling();
    // Starts invisible and without the prefab's own text, since AddText does the fading in.
    if (engine::CanvasGroup* group = tips->ccTalkTips_CanvasGroup()) group->SetAlpha(0);
    if (engine::Text* content = tips->cctalkContent() ? tips->cctalkContent_Text() : nullptr) content->SetText("");
  }
  sLastTips->AddText(text, icon, emoji, duration);
}

void TalkTips::Hide() {
  if (TalkTips* tips = sLastTips.Get()) tips->Fadeout();
}

void TalkTips::AddText(const std::string& text, const std::string& icon, const std::string& emoji, float duration) {
  mIcons.push_back(icon);
  mStrings.push_back(text);
  mDurations.push_back(duration);
  mEmojis.push_back(emoji);
  if (engine::CanvasGroup* group = ccTalkTips_CanvasGroup()) {
    // sLastTips stays set during Fadeout, so a line can arrive while the box is leaving; that fade
    // is stopped before the new one brings the alpha back to 1.
    engine::Tweens::Kill(group);
    engine::UITweens::Fade(group, 1, kFadeDuration);
  }
  // A line still on show keeps its time; the new one waits its turn.
  if (!IsInvoking("OnShowContent")) OnShowContent();
}

void TalkTips::OnShowContent() {
  // Entries are never removed, only passed by. Lines of 3 s and 2 s show at 0 s and 3 s and the
  // box fades at 5 s, unless another line was added by then.
  if (mIndex >= static_cast<int32_t>(mStrings.size())) {
    Fadeout();
    return;
  }
  const auto line = static_cast<size_t>(mIndex);
  if (engine::Text* content = cctalkContent() ? cctalkContent_Text() : nullptr) {
    content->SetText("");
    // A line shorter than kTypeDuration is still being typed when the next one starts, and both
    // would write to the same text.
    engine::Tweens::Kill(content);
    engine::UITweens::Type(content, mStrings[line], kTypeDuration);
  }
  if (engine::Image* speaker = ccicon() ? ccicon_Image() : nullptr) {
    speaker->SetSprite(VistaAtlas::GetSprite(mIcons[line]));
    speaker->SetNativeSize();
  }
  if (Player* hero = Player::active()) hero->ShowEmoji(mEmojis[line]);
  Invoke("OnShowContent", mDurations[line], [this] { OnShowContent(); });
  ++mIndex;
}

void TalkTips::Fadeout() {
  // Keeps the next queued line from appearing during the fade. It also makes IsInvoking false, so
  // a line added now shows at once.
  CancelInvoke("OnShowContent");
  if (engine::CanvasGroup* group = ccTalkTips_CanvasGroup()) {
    engine::Tweens::Kill(group);
    engine::UITweens::Fade(group, 0, kFadeDuration)->OnComplete([this] { engine::Destroy(gameObject()); });
  } else {
    engine::Destroy(gameObject());
  }
  if (Player* hero = Player::active()) hero->ShowEmoji("");
}

ENGINE_REGISTER_CLASS(TalkTips, engine::Behaviour) {}
