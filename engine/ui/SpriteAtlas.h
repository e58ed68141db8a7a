#pragma once
// A sprite atlas: sprites by name, cut from one texture. Loaded from a
// ".atlas" file holding JSON (a distinct extension, so atlases never read as
// templates):
//
//   {"texture": "UI/game_sheet",
//    "sprites": [{"name": "btn_green", "rect": [0, 0, 64, 32],
//                 "pivot": [0.5, 0.5], "border": [8, 8, 8, 8]}]}
//
// rect is x, y, width, height in the texture's pixels from its top left;
// pivot and border are optional. Broken sprite entries are logged and
// skipped; a missing texture is logged and leaves the sprites without one.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/ui/Sprite.h"

namespace engine {

class Texture;

class SpriteAtlas {
 public:
  // Resources "sprite atlas" (.atlas).
  static const ResourceKind& Kind();
  // Throws std::runtime_error for a file that is not an atlas at all.
  static std::shared_ptr<SpriteAtlas> Parse(const std::string& path, std::string_view json);

  const std::string& path() const { return path_; }
  const std::shared_ptr<const Texture>& texture() const { return texture_; }
  int spriteCount() const { return static_cast<int>(sprites_.size()); }
  // None when the atlas has no sprite of that name.
  std::shared_ptr<const Sprite> GetSprite(std::string_view name) const;
  std::vector<std::string> SpriteNames() const;

 private:
  std::string path_;
  std::shared_ptr<const Texture> texture_;
  std::vector<std::shared_ptr<const Sprite>> sprites_;
};

}  // namespace engine
