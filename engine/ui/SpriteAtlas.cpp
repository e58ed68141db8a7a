/*
 * Turns a JSON atlas description into a list of shared, immutable sprites that all point at one
 * texture. Parse throws when the document as a whole is unusable, while a bad or repeated sprite
 * entry is logged and left out so the rest still load. Kind connects Parse to the resource loader,
 * and lookups scan the list by name.
 */
#include "engine/ui/SpriteAtlas.h"

#include <stdexcept>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// Needs exactly count finite numbers. On failure out may be partly written, so callers must
// discard it, as ReadSprite does by returning a fresh Sprite.
bool ReadFloats(const nlohmann::json& j, size_t count, float* out) {
  if (!j.is_array() || j.size() != count) return false;
  for (size_t i = 0; i < count; ++i) {
    const std::optional<float> number = FiniteFloat(j[i]);
    if (!number) return false;
    out[i] = *number;
  }
  return true;
}

// The sprite an entry describes, or an empty name with the reason logged.
Sprite ReadSprite(const std::string& path, size_t index, const nlohmann::json& entry, const Texture* texture) {
  Sprite s;
  auto fail = [&](const char* why) {
    Log::Error("sprite atlas '{}': sprite [{}] skipped: {}", path, index, why);
    return Sprite{};
  };
  if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string()) return fail("no name");
  s.name = entry["name"].get<std::string>();
  // An empty name is how failure is signalled to Parse, so a real sprite can't have one.
  if (s.name.empty()) return fail("empty name");
  float r[4];
  if (!entry.contains("rect") || !ReadFloats(entry["rect"], 4, r)) return fail("rect must be [x, y, width, height]");
  if (r[0] < 0 || r[1] < 0 || !(r[2] > 0) || !(r[3] > 0)) return fail("rect out of range");
  // Touching the edge is allowed: in a texture 128 wide, x 96 with width 32 passes and x 97 fails.
  // Without a texture there is no size to check against, and the entry is accepted.
  if (texture && (r[0] + r[2] > static_cast<float>(texture->width()) ||
                  r[1] + r[3] > static_cast<float>(texture->height())))
    return fail("rect leaves the texture");
  s.rect = {r[0], r[1], r[2], r[3]};
  // Pivot and border are optional and keep the defaults of Sprite when absent, but a malformed one
  // rejects the whole entry.
  if (entry.contains("pivot") && !ReadFloats(entry["pivot"], 2, &s.pivot.x)) return fail("pivot must be [x, y]");
  if (entry.contains("border") && !ReadFloats(entry["border"], 4, &s.border.x))
    return fail("border must be [left, bottom, right, top]");
  return s;
}

}  // namespace

const ResourceKind& SpriteAtlas::Kind() {
  static const ResourceKind kind{
      "sprite atlas", {".atlas"}, std::uint64_t{1} << 20, [](const std::string& path, std::string bytes) {
        // Passing through a const SpriteAtlas pointer fixes the type behind the void pointer; the
        // shared control block still destroys the atlas properly.
        return std::shared_ptr<const void>(std::shared_ptr<const SpriteAtlas>(Parse(path, bytes)));
      }};
  return kind;
}

std::shared_ptr<SpriteAtlas> SpriteAtlas::Parse(const std::string& path, std::string_view json) {
  // The flags turn parse exceptions off, so bad syntax gives a discarded value, and let the file
  // contain comments.
  const nlohmann::json root = nlohmann::json::parse(json, nullptr, false, true);
  if (root.is_discarded() || !root.is_object()) throw std::runtime_error("not a JSON object");
  if (!root.contains("texture") || !root["texture"].is_string()) throw std::runtime_error("no texture path");
  if (!root.contains("sprites") || !root["sprites"].is_array()) throw std::runtime_error("no sprite list");
  auto atlas = std::make_shared<SpriteAtlas>();
  atlas->path_ = path;
  atlas->texture_ = Resources::Load<Texture>(root["texture"].get<std::string>());
  const nlohmann::json& list = root["sprites"];
  for (size_t i = 0; i < list.size(); ++i) {
    Sprite s = ReadSprite(path, i, list[i], atlas->texture_.get());
    if (s.name.empty()) continue;
    // The first sprite of a name wins, which keeps names unique for GetSprite. The check scans all
    // sprites kept so far, so load time grows with the square of their number.
    if (atlas->GetSprite(s.name)) {
      Log::Warning("sprite atlas '{}': second sprite '{}' ignored", path, s.name);
      continue;
    }
    s.atlas = path;
    // Each sprite shares ownership, so the texture outlives the atlas while a sprite is in use.
    s.texture = atlas->texture_;
    atlas->sprites_.push_back(std::make_shared<const Sprite>(std::move(s)));
  }
  return atlas;
}

std::shared_ptr<const Sprite> SpriteAtlas::GetSprite(std::string_view name) const {
  for (const auto& s : sprites_)
    if (s->name == name) return s;
  return nullptr;
}

// Names come as copies, in the order of the file's accepted entries.
std::vector<std::string> SpriteAtlas::SpriteNames() const {
  std::vector<std::string> names;
  for (const auto& s : sprites_) names.push_back(s->name);
  return names;
}

}  // namespace engine
