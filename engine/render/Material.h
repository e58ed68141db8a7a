#pragma once
// A material: a shader name and named colour, float and texture properties,
// plus keywords. Loaded from a ".mat" file holding JSON:
//
//   {"shader": "UI/Grayscale",
//    "colors": {"_Color": "#FFFFFFFF"}, "floats": {"_Amount": 1},
//    "textures": {"_MaskTex": "UI/Materials/fluxay_mask"}, "keywords": ["GRAY_ON"]}
//
// Loaded materials are shared and immutable; code that changes properties
// copies one first (std::make_shared<Material>(*shared)).
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/assets/Resources.h"
#include "engine/core/Math.h"

namespace engine {

class Texture;

class Material {
 public:
  Material() = default;
  explicit Material(std::string shader) : shader_(std::move(shader)) {}

  // Resources "material" (.mat).
  static const ResourceKind& Kind();
  // Throws std::runtime_error naming what is wrong.
  static std::shared_ptr<Material> Parse(std::string_view json);

  const std::string& shader() const { return shader_; }
  void SetShader(std::string shader) { shader_ = std::move(shader); }

  bool HasProperty(std::string_view name) const;
  // Unset properties read as white, 0 and none.
  Color GetColor(std::string_view name) const;
  void SetColor(std::string_view name, const Color& color) { colors_[std::string(name)] = color; }
  float GetFloat(std::string_view name) const;
  void SetFloat(std::string_view name, float value) { floats_[std::string(name)] = value; }
  std::shared_ptr<const Texture> GetTexture(std::string_view name) const;
  void SetTexture(std::string_view name, std::shared_ptr<const Texture> texture) {
    textures_[std::string(name)] = std::move(texture);
  }

  bool IsKeywordEnabled(std::string_view keyword) const { return keywords_.count(std::string(keyword)) > 0; }
  void EnableKeyword(std::string_view keyword) { keywords_.insert(std::string(keyword)); }
  void DisableKeyword(std::string_view keyword) { keywords_.erase(std::string(keyword)); }

  const std::map<std::string, Color, std::less<>>& colors() const { return colors_; }
  const std::map<std::string, float, std::less<>>& floats() const { return floats_; }
  const std::map<std::string, std::shared_ptr<const Texture>, std::less<>>& textures() const { return textures_; }

 private:
  std::string shader_;
  std::map<std::string, Color, std::less<>> colors_;
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, std::shared_ptr<const Texture>, std::less<>> textures_;
  std::set<std::string, std::less<>> keywords_;
};

}  // namespace engine
