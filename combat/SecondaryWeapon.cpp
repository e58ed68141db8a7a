/*
 * Builds a secondary weapon from its template and runs what its kinds have in common. Create picks
 * the component by type, stores the template, attributes and colour, then calls Init, which
 * attaches the follower and registers three states. Update drives the state machine, and the two
 * manual attack calls switch its state. The state callbacks go to virtual hooks, so a kind
 * supplies the behaviour by overriding them.
 */
#include "combat/SecondaryWeapon.h"

#include "combat/SecondaryWeaponBomb.h"
#include "combat/SecondaryWeaponUAV.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "shell/TovUtils.h"

namespace {

constexpr float kFollowSmoothness = 3;

}  // namespace

bool SecondaryWeapon::sKindReported = false;
bool SecondaryWeapon::sSlotReported = false;
bool SecondaryWeapon::sRateReported = false;
engine::Event<SecondaryWeapon*> SecondaryWeapon::onShot;

// The bool exists for its initializer, which registers the reset at static initialization. The
// reset drops the listeners and lets each of the three problems be logged once again.
const bool SecondaryWeapon::kResetRegistered = engine::Engine::AddProcessReset([] {
  onShot.Clear();
  sKindReported = false;
  sSlotReported = false;
  sRateReported = false;
});

SecondaryWeapon* SecondaryWeapon::Create(const SecondaryWeaponTemplate::Ptr& template_,
                                         const AttributeSet* attributeSet, const engine::Color& color,
                                         engine::Transform* followTarget) {
  if (!template_) return nullptr;
  const SecondaryWeaponType type = template_->type;
  // The type is checked before anything is instantiated, so a refused template leaves no object in
  // the scene.
  if (type != SecondaryWeaponType::bomb && type != SecondaryWeaponType::uav) {
    if (!sKindReported) engine::Log::Error("secondary weapon {} names no weapon kind", template_->key);
    sKindReported = true;
    return nullptr;
  }
  engine::GameObject* made = TovUtils::Instantiate(template_->prefabPath);
  if (!made) return nullptr;
  SecondaryWeapon* weapon = type == SecondaryWeaponType::bomb
                                ? static_cast<SecondaryWeapon*>(made->AddComponent<SecondaryWeaponBomb>())
                                : made->AddComponent<SecondaryWeaponUAV>();
  // These values must be in place before Init, which reads mTemplate->followPosition; an override
  // may rely on the others as well.
  weapon->SetTemplate(template_);
  weapon->SetAttributeSet(attributeSet);
  weapon->SetColor(color);
  weapon->Init(followTarget);
  return weapon;
}

void SecondaryWeapon::Init(engine::Transform* followTarget) {
  TargetFollowing* following = gameObject()->AddComponent<TargetFollowing>();
  following->target = followTarget;
  following->orientation = TargetFollowing::Orientation::Forward;
  following->following = mTemplate->followPosition;
  following->smoothness = kFollowSmoothness;
  // Comes after the target and offsets are set, since it applies them at once.
  following->UpdateImmediate();
  mTargetFollowing = following;

  mFsm.Add("idle", [this](LiteFSMState& s) { OnIdleEnter(s); }, [this](LiteFSMState& s) { OnIdleUpdate(s); },
           [this](LiteFSMState& s) { OnIdleExit(s); });
  mFsm.Add(
      "autoAttacking", [this](LiteFSMState& s) { OnAutoAttackingEnter(s); },
      [this](LiteFSMState& s) { OnAutoAttackingUpdate(s); }, [this](LiteFSMState& s) { OnAutoAttackingExit(s); });
  mFsm.Add(
      "manualAttacking", [this](LiteFSMState& s) { OnManualAttackingEnter(s); },
      [this](LiteFSMState& s) { OnManualAttackingUpdate(s); },
      [this](LiteFSMState& s) { OnManualAttackingExit(s); });
  mFsm.SetNextState("idle");
}

void SecondaryWeapon::Update() { mFsm.Update(engine::Time::deltaTime()); }

void SecondaryWeapon::StartManualAttack() { mFsm.SetNextState("manualAttacking"); }

// Letting go leads to automatic attack, not back to idle.
void SecondaryWeapon::StopManualAttack() { mFsm.SetNextState("autoAttacking"); }

float SecondaryWeapon::Attribute(AttributeType type) const {
  const AttributeSlot* slot = mAttributeSet ? mAttributeSet->Item(type) : nullptr;
  if (slot) return slot->value();
  // One flag serves all attribute types: after the first missing slot is logged, a different
  // missing one stays silent until the reset.
  if (!sSlotReported) engine::Log::Error("a secondary weapon has no attribute '{}'", EnumName(type));
  sSlotReported = true;
  return 0;
}

float SecondaryWeapon::AttackPeriod() const {
  const float rate = Attribute(AttributeType::atk_hz);
  // A rate of 4 shots per second gives a period of 0.25 s. Testing for a positive rate first keeps
  // zero out of the division.
  if (rate > 0) return 1 / rate;
  if (!sRateReported) engine::Log::Warning("a secondary weapon with attack rate {} fires nothing", rate);
  sRateReported = true;
  return 0;
}

ENGINE_REGISTER_CLASS(SecondaryWeapon, engine::Behaviour) {}
