#pragma once
// Shaders are names on materials (the drawing is the Rasterizer's); what
// the engine keeps of them is the set of global keywords, which every
// material sees beside its own.
#include <set>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"

namespace engine {

class Material;

class Shader final : public EngineService {
 public:
  static constexpr ServiceSlot kSlot = ServiceSlot::Shaders;
  static void EnableKeyword(std::string_view keyword);
  static void DisableKeyword(std::string_view keyword);
  static bool IsKeywordEnabled(std::string_view keyword);
  // On the material or globally.
  static bool IsKeywordEnabledFor(const Material& material, std::string_view keyword);

 private:
  static Shader& Current() { return Engine::Current().Service<Shader>(); }
  std::set<std::string, std::less<>> keywords_;
};

}  // namespace engine
