/*
 * Finds sprites by name, loading an atlas on its first use and keeping it, with the result of each
 * lookup, in a static map that lasts until the registered reset clears it.
 */
#include "shell/VistaAtlas.h"

#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"

std::map<VistaAtlas::AtlasType, VistaAtlas::SpriteAtlasInfo> VistaAtlas::atlas;

const bool VistaAtlas::kResetRegistered = engine::Engine::AddProcessReset([] { atlas.clear(); });

namespace {
const char* TypeName(VistaAtlas::AtlasType type) {
  switch (type) {
    case VistaAtlas::AtlasType::game:
      return "game";
  }
  return "game";
}
}  // namespace

std::shared_ptr<const engine::Sprite> VistaAtlas::GetSprite(const std::string& name) {
  return GetSprite(AtlasType::game, name);
}

std::shared_ptr<const engine::Sprite> VistaAtlas::GetSprite(AtlasType type, const std::string& name) {
  auto entry = atlas.find(type);
  if (entry == atlas.end()) {
    SpriteAtlasInfo info;
    info.spriteAtlas = engine::Resources::Load<engine::SpriteAtlas>(std::string("UI/") + TypeName(type));
    entry = atlas.emplace(type, std::move(info)).first;
  }
  SpriteAtlasInfo& info = entry->second;
  auto sprite = info.sprites.find(name);
  // A null result is stored as well, so a name that was not found, or an atlas that failed to
  // load, is not tried again before the reset.
  if (sprite == info.sprites.end()) {
    std::shared_ptr<const engine::Sprite> found = info.spriteAtlas ? info.spriteAtlas->GetSprite(name) : nullptr;
    sprite = info.sprites.emplace(name, std::move(found)).first;
  }
  return sprite->second;
}
