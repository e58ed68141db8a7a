#pragma once
// Sprites of the game's atlas by name, the atlas loaded on first use and
// every answer kept, misses included: each name is asked of the atlas at
// most once per process.
#include <map>
#include <memory>
#include <string>

#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteAtlas.h"

class VistaAtlas {
 public:
  // Its name is part of the atlas's resource path ("UI/game").
  enum class AtlasType { game = 0 };

  struct SpriteAtlasInfo {
    // None when the atlas resource is missing.
    std::shared_ptr<const engine::SpriteAtlas> spriteAtlas;
    std::map<std::string, std::shared_ptr<const engine::Sprite>> sprites;
  };

  static std::map<AtlasType, SpriteAtlasInfo> atlas;

  static std::shared_ptr<const engine::Sprite> GetSprite(const std::string& name);
  static std::shared_ptr<const engine::Sprite> GetSprite(AtlasType type, const std::string& name);

 private:
  static const bool kResetRegistered;
};
