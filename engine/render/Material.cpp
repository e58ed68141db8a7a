/*
 * Turns JSON text into a material and answers lookups of its properties by name. The resource
 * kind's callback hands a file's bytes to Parse, which checks the root object, then reads colours,
 * floats, textures and keywords in turn. The first malformed entry throws, so a half-filled
 * material never reaches the caller. The getters fall back to a default for a name that is not
 * set.
 */
#include "engine/render/Material.h"

#include <stdexcept>

#include "engine/core/FieldTraits.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// Colours are written as template colours are; a material names no objects.
class ValueContext final : public ReadContext {
 public:
  GameObject* FindObject(std::string_view) override { return nullptr; }
  // An error reported through the context leaves as an exception and so ends Parse.
  void Error(std::string_view message) override { throw std::runtime_error(std::string(message)); }
  void Warning(std::string_view message) override { Log::Warning("{}", message); }
  void WarnOnce(std::string_view, std::string_view) override {}
};

// A section that is absent reads as an empty object, so the loops in Parse run zero times. That
// object is static because the result is a reference and must outlive the call.
const nlohmann::json& Section(const nlohmann::json& root, const char* key) {
  static const nlohmann::json kEmpty = nlohmann::json::object();
  if (!root.contains(key)) return kEmpty;
  const nlohmann::json& section = root[key];
  if (!section.is_object()) throw std::runtime_error(fmt::format("'{}' must be an object", key));
  return section;
}

}  // namespace

const ResourceKind& Material::Kind() {
  static const ResourceKind kind{
      "material", {".mat"}, std::uint64_t{1} << 20, [](const std::string&, std::string bytes) {
        return std::shared_ptr<const void>(std::shared_ptr<const Material>(Parse(bytes)));
      }};
  return kind;
}

std::shared_ptr<Material> Material::Parse(std::string_view json) {
  // With these flags bad JSON comes back as a discarded value instead of an exception, and
  // comments in the text are skipped.
  const nlohmann::json root = nlohmann::json::parse(json, nullptr, false, true);
  if (root.is_discarded() || !root.is_object()) throw std::runtime_error("not a JSON object");
  if (!root.contains("shader") || !root["shader"].is_string()) throw std::runtime_error("no shader name");
  auto material = std::make_shared<Material>(root["shader"].get<std::string>());
  ValueContext ctx;
  for (const auto& [name, value] : Section(root, "colors").items()) {
    Color color(1);
    try {
      FieldTraits<Color>::Read(value, color, ctx);
    } catch (const FieldError& e) {
      throw std::runtime_error(fmt::format("colour '{}': {}", name, e.what()));
    }
    material->SetColor(name, color);
  }
  for (const auto& [name, value] : Section(root, "floats").items()) {
    const std::optional<float> number = FiniteFloat(value);
    if (!number) throw std::runtime_error(fmt::format("float '{}' is not a finite number", name));
    material->SetFloat(name, *number);
  }
  for (const auto& [name, value] : Section(root, "textures").items()) {
    // A null still stores the name, so HasProperty is true for it while GetTexture gives none.
    if (!value.is_string() && !value.is_null())
      throw std::runtime_error(fmt::format("texture '{}' must be a texture path or null", name));
    // A missing texture is logged by the loader and leaves the property none.
    material->SetTexture(name, value.is_string() ? Resources::Load<Texture>(value.get<std::string>()) : nullptr);
  }
  if (root.contains("keywords")) {
    const nlohmann::json& keywords = root["keywords"];
    if (!keywords.is_array()) throw std::runtime_error("'keywords' must be a list");
    for (const nlohmann::json& k : keywords) {
      if (!k.is_string()) throw std::runtime_error("keywords must be texts");
      material->EnableKeyword(k.get<std::string>());
    }
  }
  return material;
}

// The three kinds share no namespace: a name set only as a float is found here, yet GetColor still
// returns white for it.
bool Material::HasProperty(std::string_view name) const {
  return colors_.count(name) || floats_.count(name) || textures_.count(name);
}

Color Material::GetColor(std::string_view name) const {
  auto it = colors_.find(name);
  return it != colors_.end() ? it->second : Color(1);
}

float Material::GetFloat(std::string_view name) const {
  auto it = floats_.find(name);
  return it != floats_.end() ? it->second : 0.0f;
}

std::shared_ptr<const Texture> Material::GetTexture(std::string_view name) const {
  auto it = textures_.find(name);
  return it != textures_.end() ? it->second : nullptr;
}

}  // namespace engine
