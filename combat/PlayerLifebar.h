#pragma once
// The hero's bar: a heart per hit point, a hurt bubble after each hit and
// the emoji bubble the level's talk prompts show. Past kMostHearts hit
// points the hearts share them out evenly, so any table value draws a bar.
#include <cstdint>
#include <string>
#include <vector>

#include "combat/Lifebar.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "shell/ChildAccessors.h"

class PlayerLifebar : public Lifebar {
  CC_ROOT(PlayerLifebar)
  CC_ENGINE_COMPONENT(PlayerLifebar, CanvasGroup)
  CC_NODE(root)
  CC_NODE(heart)
  CC_ENGINE_COMPONENT(heart, Image)
  CC_NODE(emoji)
  CC_ENGINE_COMPONENT(emoji, Image)
  CC_NODE(hurtTips)
  CC_ENGINE_COMPONENT(hurtTips, CanvasGroup)

 public:
  static constexpr const char* kPath = "UI/Prefabs/PlayerLifebar";
  // Two rows of fourteen, as wide as the bar: above what any shipped level
  // gives the hero, and past it the hearts share the hit points out.
  static constexpr int32_t kMostHearts = 28;

  static PlayerLifebar* Create(engine::Transform* target, const engine::Vector3& offset, int32_t maxHP);

  std::vector<engine::Ref<engine::Image>> mHearts;  // one per hit point up to kMostHearts, in order
  bool mIsHurtTips = false;                         // emoji requests are dropped meanwhile

  void Init(engine::Transform* target, const engine::Vector3& offset, int32_t maxHP) override;
  void Recover(int32_t hp) override;
  void BeAttack(int32_t atk) override;
  void Show() override;
  void Hide() override;
  void ShowEmoji(const std::string& spriteName) override;

 private:
  // Moves the shown hit points to hp, turning the hearts between the old
  // and the new count of lit ones (white up to it, black from there).
  void ShowHP(int64_t hp);
  // The hearts lit for hp: hp itself, or its share of the bar rounded up
  // when the hearts stand for several hit points each.
  int32_t LitHearts(int32_t hp) const;
  void ShowHurtTips();
};
