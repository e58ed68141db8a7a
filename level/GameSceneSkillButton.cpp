/*
 * Charges a skill over time, offers it when the bar is full and runs it on a tap. The states go
 * round in a ring: in waiting, Update and AddEnergy raise the energy, and Update alone moves a
 * full bar on to fullEnergy; a tap there enters running, where a tween drains the bar over the
 * skill's duration, and its end returns to waiting. SetState dresses the button for each state,
 * going through RestoreState first for waiting and running, so the endless tweens of the full
 * state end there.
 */
#include "level/GameSceneSkillButton.h"

#include "combat/UniqueSkill.h"
#include "data/GameManager.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Time.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITweens.h"
#include "combat/GameSceneSkillSightRange.h"
#include "shell/CustomButton.h"
#include "shell/GameApplication.h"
#include "shell/SampleSound2D.h"
#include "shell/VistaAtlas.h"
#include "shell/VistaMaterial.h"

namespace {

// Anchored x of the button when it is slid out; 0 is its place in view.
constexpr float kHiddenX = 300;
constexpr float kSlideDuration = 0.3f;
const engine::Color kFillingColor{230 / 255.0f, 68 / 255.0f, 10 / 255.0f, 1};
const engine::Color kGrey{0.5f, 0.5f, 0.5f, 1};
const engine::Color kGlow{0.85f, 0.85f, 0.85f, 1};

// An endless back-and-forth between the graphic's colour and the glow.
void Glow(engine::Image* image, float leg) {
  // A leg is one way only: 0.3 s gives a pulse of 0.6 s there and back. The loop has no end of its
  // own, so whoever leaves the full state must kill it.
  engine::UITweens::Tint(image, kGlow, leg)->SetLoops(-1, engine::LoopType::Yoyo);
}

}  // namespace

GameSceneSkillButton* GameSceneSkillButton::Create(engine::Transform* parent, const engine::Color& playerColor,
                                                   const SkillTemplate::Ptr& template_, AttributeSet* attributeSet) {
  engine::GameObject* made = TovUtils::Instantiate("UI/Prefabs/GameSceneSkillButton", parent);
  if (!made) return nullptr;
  auto* button = made->AddComponent<GameSceneSkillButton>();
  button->Init(playerColor, template_, attributeSet);
  return button;
}

void GameSceneSkillButton::Init(const engine::Color& playerColor, const SkillTemplate::Ptr& template_,
                                AttributeSet* attributeSet) {
  mAttributeSet = attributeSet;
  // Made before the skill, which takes it as an argument.
  GameSceneSkillSightRange* sight = GameSceneSkillSightRange::Create(transform()->parent());
  mUniqueSkill = UniqueSkill::Create(template_, attributeSet, playerColor, sight);
  if (engine::Image* picture = ccicon() ? ccicon_Image() : nullptr; picture && template_) {
    picture->SetSprite(VistaAtlas::GetSprite(template_->icon));
    picture->SetNativeSize();
  }
  SetState(State::waiting);
  if (auto* button = gameObject()->GetComponent<CustomButton>()) button->onClick.Add(this, [this] { OnClickUseSkill(); });
  if (engine::RectTransform* body = ccroot() ? ccroot()->rectTransform() : nullptr) {
    // Placed outside first, so that Show has a way to slide it in from.
    body->SetAnchoredPosition({kHiddenX, 0});
    Show();
  }
}

void GameSceneSkillButton::Show() {
  engine::RectTransform* body = ccroot() ? ccroot()->rectTransform() : nullptr;
  if (!body) return;
  // A slide still under way is dropped, so Show and Hide can interrupt each other and the last
  // call wins.
  engine::Tweens::Kill(body);
  engine::UITweens::MoveAnchoredX(body, 0, kSlideDuration)->SetEase(engine::Ease::InOutSine);
}

void GameSceneSkillButton::Hide() {
  engine::RectTransform* body = ccroot() ? ccroot()->rectTransform() : nullptr;
  if (!body) return;
  engine::Tweens::Kill(body);
  engine::UITweens::MoveAnchoredX(body, kHiddenX, kSlideDuration)->SetEase(engine::Ease::InOutSine);
}

// Back to an empty, still button. Waiting and running both pass through here, so a cast spends the
// whole energy, surplus included. Tweens on an image and on its transform are killed separately,
// and each is killed before the value it drives is reset, or it would overwrite the reset.
void GameSceneSkillButton::RestoreState() {
  mCurrentEnergy = 0;
  if (engine::Image* fill = ccvalue() ? ccvalue_Image() : nullptr) {
    engine::Tweens::Kill(fill);
    fill->SetFillAmount(0);
    fill->SetMaterial(VistaMaterial::solid());
    fill->SetColor(kFillingColor);
    engine::Tweens::Kill(fill->transform());
    fill->transform()->SetLocalRotation(engine::IdentityRotation());
  }
  if (engine::Image* picture = ccicon() ? ccicon_Image() : nullptr) {
    engine::Tweens::Kill(picture);
    picture->SetMaterial(VistaMaterial::gray());
    picture->SetColor({0, 0, 0, 1});
    engine::Tweens::Kill(picture->transform(), true);
    picture->transform()->SetLocalPosition(engine::Vector3(0));
  }
}

void GameSceneSkillButton::SetState(State value) {
  mState = value;
  engine::Image* fill = ccvalue() ? ccvalue_Image() : nullptr;
  switch (value) {
    case State::waiting:
      RestoreState();
      Punch(8);
      break;
    case State::running:
      RestoreState();
      // The drain starts from a full white bar, so this undoes the empty one RestoreState has just
      // left.
      if (fill) {
        engine::Tweens::Kill(fill);
        fill->SetFillAmount(1);
        fill->SetColor({1, 1, 1, 1});
      }
      Punch(32);
      break;
    case State::fullEnergy:
      if (fill) {
        engine::Tweens::Kill(fill);
        fill->SetFillAmount(1);
        fill->SetMaterial(VistaMaterial::highlight());
        fill->SetColor(kGrey);
        Glow(fill, 0.3f);
        // The spin below makes a turn in 0.25 s, four a second; an earlier one must go first, or
        // the two would add up.
        engine::Tweens::Kill(fill->transform());
        // Each turn adds to the last: a steady spin.
        engine::TransformTweens::LocalRotate(fill->transform(), {0, 0, 360}, 0.25f, engine::RotateMode::FastBeyond360)
            ->SetRelative()
            ->SetEase(engine::Ease::Linear)
            ->SetLoops(-1, engine::LoopType::Incremental);
      }
      if (engine::Image* picture = ccicon() ? ccicon_Image() : nullptr) {
        engine::Tweens::Kill(picture);
        picture->SetMaterial(VistaMaterial::highlight());
        picture->SetColor(kGrey);
        Glow(picture, 0.5f);
        engine::Transform* t = picture->transform();
        engine::Tweens::Kill(t, true);
        engine::TransformTweens::LocalMoveY(t, 16, 0.6f)->SetLoops(-1, engine::LoopType::Yoyo);
        engine::TransformTweens::PunchScale(t, engine::Vector3(0.3f), 1, 10, 1);
      }
      // Only the full state lets the background take touches; Punch, run on entering the other
      // two, turns that off again.
      if (engine::Image* back = ccbg() ? ccbg_Image() : nullptr) back->SetRaycastTarget(true);
      break;
  }
}

void GameSceneSkillButton::Punch(float x) {
  engine::Tweens::Kill(transform(), true);
  engine::TransformTweens::PunchPosition(transform(), {x, 0, 0}, 1, 10, 1);
  if (engine::Image* back = ccbg() ? ccbg_Image() : nullptr) back->SetRaycastTarget(false);
}

void GameSceneSkillButton::Update() {
  if (mState != State::waiting) return;
  mCurrentEnergy += engine::Time::deltaTime() * Attribute(AttributeType::energy_recover);
  engine::Image* fill = ccvalue() ? ccvalue_Image() : nullptr;
  if (!fill) return;
  // The energy may overshoot: at 1.2 times maxEnergy the ratio is past 1 and the button still
  // counts as full.
  fill->SetFillAmount(mCurrentEnergy / maxEnergy);
  if (fill->fillAmount() < 1) return;
  SetState(State::fullEnergy);
  SampleSound2D::PlayEffect("1014");
  GameApplication::Instance()->TapticImpact(TovApplication::TapticImpactType::Medium);
}

void GameSceneSkillButton::AddEnergy() { AddEnergy(Attribute(AttributeType::energy_get)); }

// Adds only while waiting and returns false otherwise, so a refill given during a cast is lost. A
// gift of maxEnergy, as after a revive, shows as full at the next Update, not here.
bool GameSceneSkillButton::AddEnergy(float value) {
  if (mState != State::waiting) return false;
  mCurrentEnergy += value;
  engine::Tweens::Kill(transform(), true);
  engine::TransformTweens::PunchRotation(transform(), {0, 0, 12}, 1, 10, 1);
  if (engine::GameObject* body = ccroot()) GameManager::PlayQEXEffect("skill_increase", body->transform(), 2);
  return true;
}

void GameSceneSkillButton::OnClickUseSkill() {
  if (mState != State::fullEnergy) return;
  // Must come before the drain tween is made: RestoreState kills the fill's tweens and would take
  // the new one with them.
  SetState(State::running);
  if (engine::Image* fill = ccvalue() ? ccvalue_Image() : nullptr) {
    fill->SetFillAmount(1);
    engine::UITweens::Fill(fill, 0, Attribute(AttributeType::duration))->OnComplete([this] {
      SetState(State::waiting);
      if (UniqueSkill* skill = mUniqueSkill.Get()) skill->Stop();
    });
  }
  if (UniqueSkill* skill = mUniqueSkill.Get()) skill->Launch();
  SampleSound2D::PlayEffect("1015");
  ++mSkillCastTimes;
}

// A missing set or slot counts as 0; with no energy_recover the bar then grows only through
// AddEnergy.
float GameSceneSkillButton::Attribute(AttributeType type) const {
  const AttributeSlot* slot = mAttributeSet ? mAttributeSet->Item(type) : nullptr;
  return slot ? slot->value() : 0;
}

ENGINE_REGISTER_CLASS(GameSceneSkillButton, engine::Behaviour) {}
