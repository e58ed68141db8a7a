/*
 * Builds a skill from a template row and runs its repeating fire. Create puts the row, attributes,
 * colour and sight frame into a new component and calls Init; Launch then schedules OnShoot at the
 * attack rate, and Stop cancels it. The static flags hold each kind of complaint to one log entry
 * until a process reset clears them.
 */
#include "combat/UniqueSkill.h"

#include "combat/UniqueSkillMissile.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "combat/GameSceneSkillSightRange.h"

bool UniqueSkill::sKindReported = false;
bool UniqueSkill::sSlotReported = false;
bool UniqueSkill::sRateReported = false;
engine::Event<UniqueSkill*> UniqueSkill::onLaunch;

const bool UniqueSkill::kResetRegistered = engine::Engine::AddProcessReset([] {
  onLaunch.Clear();
  sKindReported = false;
  sSlotReported = false;
  sRateReported = false;
});

UniqueSkill* UniqueSkill::Create(const SkillTemplate::Ptr& template_, const AttributeSet* attributeSet,
                                 const engine::Color& color, GameSceneSkillSightRange* sightRange) {
  if (!template_) return nullptr;
  const SkillType type = template_->type;
  if (type != SkillType::bombing && type != SkillType::falling && type != SkillType::trace) {
    if (!sKindReported) engine::Log::Error("skill {} names no skill kind", template_->key);
    sKindReported = true;
    return nullptr;
  }
  UniqueSkill* skill = engine::GameObject::Create(EnumName(type))->AddComponent<UniqueSkillMissile>();
  if (sightRange) sightRange->SetTemplate(template_);
  // The setters run before Init, so an override finds the row, attributes, colour and frame in
  // place.
  skill->SetTemplate(template_);
  skill->SetAttributeSet(attributeSet);
  skill->SetColor(color);
  skill->SetSightRange(sightRange);
  skill->Init();
  return skill;
}

void UniqueSkill::Launch() {
  if (GameSceneSkillSightRange* sight = sightRange()) sight->Show();
  // Cancelled before the rate check, so a relaunch neither doubles the running shots nor keeps old
  // ones when the rate has dropped to 0.
  CancelInvoke("OnShoot");
  const float rate = Attribute(AttributeType::atk_hz);
  // The negated test refuses NaN as well; past it, a rate of 4 gives a period of 0.25 seconds.
  if (!(rate > 0)) {
    if (!sRateReported) engine::Log::Warning("a skill with attack rate {} fires nothing", rate);
    sRateReported = true;
    return;
  }
  InvokeRepeating("OnShoot", 0, 1 / rate, [this] { OnShoot(); });
  // Raised after the scheduling, so a listener that calls Stop does cancel the shots.
  if (!onLaunch.empty()) onLaunch.Raise(this);
}

void UniqueSkill::Stop() {
  if (GameSceneSkillSightRange* sight = sightRange()) sight->Hide();
  CancelInvoke("OnShoot");
}

float UniqueSkill::Attribute(AttributeType type) const {
  const AttributeSlot* slot = mAttributeSet ? mAttributeSet->Item(type) : nullptr;
  if (slot) return slot->value();
  if (!sSlotReported) engine::Log::Error("a skill has no attribute '{}'", EnumName(type));
  sSlotReported = true;
  return 0;
}

ENGINE_REGISTER_CLASS(UniqueSkill, engine::Behaviour) {}
