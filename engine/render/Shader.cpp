/*
 * Keeps the current engine's global keywords in a set, so enabling one twice has no further effect
 * and a single disable removes it.
 */
#include "engine/render/Shader.h"

#include "engine/render/Material.h"

namespace engine {

void Shader::EnableKeyword(std::string_view keyword) { Current().keywords_.insert(std::string(keyword)); }

void Shader::DisableKeyword(std::string_view keyword) {
  auto& keywords = Current().keywords_;
  // Erased by iterator because the lookup takes a string_view without building a string.
  if (auto it = keywords.find(keyword); it != keywords.end()) keywords.erase(it);
}

bool Shader::IsKeywordEnabled(std::string_view keyword) { return Current().keywords_.count(keyword) > 0; }

bool Shader::IsKeywordEnabledFor(const Material& material, std::string_view keyword) {
  return material.IsKeywordEnabled(keyword) || IsKeywordEnabled(keyword);
}

}  // namespace engine
