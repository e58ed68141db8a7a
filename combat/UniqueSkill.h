#pragma once
// The level's special skill: while it runs it fires one shot at every
// attack period, the first at once, at what the on-screen skill frame
// picks. The kinds decide what a shot is.
#include "data/AttributeSet.h"
#include "data/tables/SkillTemplate.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class GameSceneSkillSightRange;

class UniqueSkill : public engine::Behaviour {
 public:
  // A new object at the scene root, named after the row's kind, with that
  // kind's skill on it; the frame takes the row. None, logged once, for a
  // row of no known kind.
  static UniqueSkill* Create(const SkillTemplate::Ptr& template_, const AttributeSet* attributeSet,
                             const engine::Color& color, GameSceneSkillSightRange* sightRange);
  // Every launch whose shots start (a skill that can fire).
  static engine::Event<UniqueSkill*> onLaunch;

  GameSceneSkillSightRange* sightRange() const { return mSightRange.Get(); }
  void SetSightRange(GameSceneSkillSightRange* value) { mSightRange = value; }
  const SkillTemplate::Ptr& template_() const { return mTemplate; }
  void SetTemplate(SkillTemplate::Ptr value) { mTemplate = std::move(value); }
  // Kept by the skill button, which outlives the skill.
  const AttributeSet* attributeSet() const { return mAttributeSet; }
  void SetAttributeSet(const AttributeSet* value) { mAttributeSet = value; }
  // The player's colour: it tints the blasts and the paint.
  const engine::Color& color() const { return mColor; }
  void SetColor(const engine::Color& value) { mColor = value; }

  virtual void Init() {}
  // Shows the frame and starts the shots again from now.
  virtual void Launch();
  virtual void OnShoot() {}
  // Hides the frame and ends the shots; what is in flight flies on.
  virtual void Stop();

 protected:
  // The attribute's value; 0, logged once, when the set has no such slot.
  float Attribute(AttributeType type) const;

 private:
  engine::Ref<GameSceneSkillSightRange> mSightRange;
  SkillTemplate::Ptr mTemplate;
  const AttributeSet* mAttributeSet = nullptr;
  engine::Color mColor{0, 0, 0, 0};

  static bool sKindReported;
  static bool sSlotReported;
  static bool sRateReported;
  static const bool kResetRegistered;
};
