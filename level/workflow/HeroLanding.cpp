/*
 * Reads the hero's place and heading once and sets the splash, two paint splats and the sound from
 * them; a null hero leaves nothing.
 */
#include "level/workflow/HeroLanding.h"

#include "combat/Player.h"
#include "combat/SplatManager.h"
#include "data/GameManager.h"

namespace BehaviorWorkflow {

namespace {
constexpr float kSplashLife = 3;  // s
constexpr float kSplatSize = 0.15f;
constexpr const char* kBrush = "Entities/Brush/splat01";
}  // namespace

void PlayHeroLanding(Player* hero) {
  if (!hero) return;
  const engine::Vector3 position = hero->transform()->position();
  const engine::Vector3 forward = hero->transform()->forward();
  if (engine::Transform* splash =
          GameManager::PlayQEXEffect("triggeritem_springlanding", hero->color(), nullptr, kSplashLife))
    splash->SetPosition(position + forward * 0.5f);
  // For a hero at z 0 facing +z the splash lies at 0.5 and the splats at 1 and 0.
  SplatManager::instance().Draw2Floor(position + forward, hero->color(), kSplatSize, true, kBrush);
  SplatManager::instance().Draw2Floor(position, hero->color(), kSplatSize, true, kBrush);
  GameManager::PlayEffect3D("1036", position);
}

}  // namespace BehaviorWorkflow
