#include "level/GameSceneSkillButton.h"

#include "combat/UniqueSkill.h"
#include "level/GameSceneSkillSightRange.h"
#include "engine/core/ClassRegistry.h"
#include "shell/TovUtils.h"

GameSceneSkillButton* GameSceneSkillButton::Create(engine::Transform* parent, const engine::Color& playerColor,
                                                   const SkillTemplate::Ptr& template_, AttributeSet* attributeSet) {
  engine::GameObject* made = TovUtils::Instantiate("UI/Prefabs/GameSceneSkillButton", parent);
  if (!made) return nullptr;
  auto* button = made->AddComponent<GameSceneSkillButton>();
  button->Init(playerColor, template_, attributeSet);
  return button;
}

void GameSceneSkillButton::Init(const engine::Color&, const SkillTemplate::Ptr&, AttributeSet* attributeSet) {
  mAttributeSet = attributeSet;
  SetState(State::waiting);
}

void GameSceneSkillButton::SetState(State value) { mState = value; }
void GameSceneSkillButton::RestoreState() { mCurrentEnergy = 0; }
void GameSceneSkillButton::Show() {}
void GameSceneSkillButton::Hide() {}
void GameSceneSkillButton::AddEnergy() { AddEnergy(Attribute(AttributeType::energy_get)); }
void GameSceneSkillButton::AddEnergy(float value) {
  if (mState == State::waiting) mCurrentEnergy += value;
}
void GameSceneSkillButton::OnClickUseSkill() {}
void GameSceneSkillButton::Update() {}

float GameSceneSkillButton::Attribute(AttributeType type) const {
  const AttributeSlot* slot = mAttributeSet ? mAttributeSet->Item(type) : nullptr;
  return slot ? slot->value() : 0;
}

void GameSceneSkillButton::Punch(float) {}

ENGINE_REGISTER_CLASS(GameSceneSkillButton, engine::Behaviour) {}
