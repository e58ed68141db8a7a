#pragma once
// The special skill's button in the level HUD: it fills with energy over
// time and with kills, glows when full, and a tap runs the skill for its
// duration while the fill drains; then it fills again.
#include <cstdint>

#include "data/AttributeSet.h"
#include "data/tables/SkillTemplate.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "shell/ChildAccessors.h"

class UniqueSkill;

class GameSceneSkillButton : public engine::Behaviour {
  CC_ROOT(GameSceneSkillButton)
  CC_NODE(root)
  CC_NODE(bg)
  CC_ENGINE_COMPONENT(bg, Image)
  CC_NODE(value)
  CC_ENGINE_COMPONENT(value, Image)
  CC_NODE(icon)
  CC_ENGINE_COMPONENT(icon, Image)

 public:
  enum class State : int32_t { waiting = 0, fullEnergy = 1, running = 2 };

  static constexpr float maxEnergy = 100;

  // A copy of "UI/Prefabs/GameSceneSkillButton" under parent, initialised;
  // none when the template is missing.
  static GameSceneSkillButton* Create(engine::Transform* parent, const engine::Color& playerColor,
                                      const SkillTemplate::Ptr& template_, AttributeSet* attributeSet);

  // Makes the skill frame beside the button and the skill itself, then
  // slides the button in, waiting.
  void Init(const engine::Color& playerColor, const SkillTemplate::Ptr& template_, AttributeSet* attributeSet);

  State state() const { return mState; }
  void SetState(State value);
  // Empty and grey: the look of a button that is filling.
  void RestoreState();
  void Show();
  void Hide();
  // The skill's energy per kill.
  void AddEnergy();
  // Only while filling; the fill catches up at the next frame. Whether it
  // took the energy.
  bool AddEnergy(float value);
  // Only when full: runs the skill for its duration.
  void OnClickUseSkill();

  int32_t skillCastTimes() const { return mSkillCastTimes; }
  void SetSkillCastTimes(int32_t value) { mSkillCastTimes = value; }

  void Update() override;

  engine::Ref<UniqueSkill> mUniqueSkill;
  // Not clamped: energy above full waits until the skill starts.
  float mCurrentEnergy = 0;
  State mState = State::waiting;

 private:
  float Attribute(AttributeType type) const;
  // The button's sideways shake on entering waiting or running.
  void Punch(float x);

  AttributeSet* mAttributeSet = nullptr;
  int32_t mSkillCastTimes = 0;
};
