#pragma once
// The talk box of the level script: queued lines of dialogue shown one
// after another, each typed out with its speaker's picture while the hero
// shows the line's emoji. One box at most; it removes itself after the last
// line.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/ChildAccessors.h"

class TalkTips : public engine::Behaviour {
  CC_ROOT(TalkTips)
  CC_ENGINE_COMPONENT(TalkTips, CanvasGroup)
  CC_NODE(icon)
  CC_ENGINE_COMPONENT(icon, Image)
  CC_NODE(talkContent)
  CC_ENGINE_COMPONENT(talkContent, Text)

 public:
  // None once the box is destroyed.
  static engine::Ref<TalkTips> sLastTips;

  // Queues a line on the live box, making the box under the root canvas
  // when there is none.
  static void Show(const std::string& text, const std::string& icon, const std::string& emoji, float duration);
  // Fades the live box out; nothing without one.
  static void Hide();

  // Queues a line; it shows at once unless a line is still showing.
  void AddText(const std::string& text, const std::string& icon, const std::string& emoji, float duration);
  // Shows the next line, or fades out after the last.
  void OnShowContent();
  void Fadeout();

  std::vector<std::string> mIcons;
  std::vector<std::string> mEmojis;
  std::vector<std::string> mStrings;
  std::vector<float> mDurations;
  int32_t mIndex = 0;

 private:
  static const bool kResetRegistered;
};
