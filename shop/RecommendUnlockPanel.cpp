/*
 * Runs a timed announcement from start to finish without any input. Create builds the overlay or
 * discards it, Awake starts the entrance tweens, and Init fills in the weapon and sets the timer
 * that leads to OnHide. OnHide starts the flight and the fades together, and the end of the icon's
 * fade destroys the object. OnHide reads mShopData without a check, so Init has to come first.
 */
#include "shop/RecommendUnlockPanel.h"

#include "data/GameManager.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/UITweens.h"
#include "shell/GameApplication.h"
#include "shell/SampleSound2D.h"
#include "shell/TovUtils.h"
#include "shell/VistaAtlas.h"

namespace {
constexpr float kShowDuration = 2;
constexpr float kFlightDuration = 0.6f;
constexpr float kEffectLife = 2;
}  // namespace

void RecommendUnlockPanel::Create(ShopData* shopData) {
  engine::GameObject* object = TovUtils::Instantiate(kTemplate, GameManager::popupLayer());
  RecommendUnlockPanel* panel = object ? object->AddComponent<RecommendUnlockPanel>() : nullptr;
  // The instance may exist even though the panel is refused. It is destroyed here because without
  // Init no timer would ever remove it from the popup layer.
  if (!panel || !shopData || !panel->HasBoundNodes()) {
    engine::Log::Error("unlock announcement cannot open");
    if (object) engine::Destroy(object);
    return;
  }
  panel->Init(shopData);
}

const char* RecommendUnlockPanel::TargetPath(ShopData::Type type) {
  switch (type) {
    case ShopData::Type::PrimaryWeapon:
      return "featureGrid/primaryWeapon";
    case ShopData::Type::SecondaryWeapon:
      return "featureGrid/secondWeapon";
    case ShopData::Type::SkillWeapon:
      return "featureGrid/skillWeapon";
  }
  // A value outside the three cases falls back to the primary tab, so the caller never gets a null
  // path.
  return "featureGrid/primaryWeapon";
}

bool RecommendUnlockPanel::HasBoundNodes() {
  return ccbg() && cctitle() && ccname() && ccimageNode() && ccicon() && ccbg_Image() && cctitle_CanvasGroup() &&
         ccname_Text() && ccimageNode_CanvasGroup() && ccicon_Image();
}

void RecommendUnlockPanel::Awake() {
  if (!HasBoundNodes()) return;
  // The dimming runs on the wall clock; everything else waits with the game.
  engine::Image* bg = ccbg_Image();
  bg->SetColor({0, 0, 0, 0.3f});
  engine::UITweens::Fade(bg, 0.65f, 1)->SetEase(engine::Ease::Linear)->SetTimeBase(engine::TimeBase::Unscaled);
  GameManager::Display(ccicon_Image());
  const float delays[] = {0.3f, 0.6f};
  engine::Transform* parts[] = {cctitleTransform(), ccimageNodeTransform()};
  // The title grows from 0.3 s to 0.6 s and the icon from 0.6 s to 0.9 s, so both stand at full
  // size well before the exit at 2 s.
  for (size_t i = 0; i < 2; ++i) {
    parts[i]->SetLocalScale({0, 0, 0});
    engine::TransformTweens::Scale(parts[i], 1.0f, 0.3f)->SetEase(engine::Ease::OutBack)->SetDelay(delays[i]);
  }
}

void RecommendUnlockPanel::Init(ShopData* shopData) {
  ccname_Text()->SetText(shopData->name());
  engine::Image* icon = ccicon_Image();
  icon->SetSprite(VistaAtlas::GetSprite(shopData->icon()));
  icon->SetNativeSize();
  mShopData = shopData;
  Invoke("OnHide", kShowDuration, [this] { OnHide(); });
}

void RecommendUnlockPanel::OnHide() {
  engine::UITweens::Fade(ccbg_Image(), 0, 0.5f);
  engine::UITweens::Fade(cctitle_CanvasGroup(), 0, 0.3f);
  engine::Transform* icons = ccimageNodeTransform();
  GameManager::PlayQEXEffect("unlock_fly", icons, kEffectLife);
  const engine::Ref<engine::GameObject> target = engine::GameObject::Find(TargetPath(mShopData->type()));
  if (target) {
    engine::TransformTweens::Move(icons, target->transform()->position(), kFlightDuration)
        ->SetEase(engine::Ease::InOutSine)
        ->OnComplete([target] {
          SampleSound2D::PlayEffect("1047");
          GameApplication::Instance()->TapticImpact(TovApplication::TapticImpactType::Heavy);
          // The tab can be destroyed during the 0.6 s flight, so the reference is tested again on
          // arrival. The sound and vibration do not depend on it.
          if (target) GameManager::PlayQEXEffect("unlock_get", target->transform(), kEffectLife);
        });
  } else {
    engine::Log::Warning("unlock announcement finds no tab '{}'; the icon fades where it is",
                         TargetPath(mShopData->type()));
  }
  // The icon shrinks to three quarters between 0.3 s and 0.6 s, the second half of the flight.
  engine::TransformTweens::Scale(icons, 0.75f, 0.3f)->SetDelay(0.3f);
  const engine::Ref<engine::GameObject> self = gameObject();
  // The delay equals the flight time, so the icon starts to fade as it lands and the overlay goes
  // 1.2 s after OnHide began. This tween runs with or without a tab, which is why the removal
  // hangs on it and not on the flight.
  engine::UITweens::Fade(ccimageNode_CanvasGroup(), 0, kFlightDuration)->SetDelay(kFlightDuration)->OnComplete([self] {
    if (self) engine::Destroy(self.Get());
  });
}

ENGINE_REGISTER_CLASS(RecommendUnlockPanel, engine::Behaviour) {}
