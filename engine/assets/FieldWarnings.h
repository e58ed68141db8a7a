#pragma once
// Warnings given while reading templates' fields, each once per engine.
#include <functional>
#include <set>
#include <string>

#include "engine/core/Engine.h"

namespace engine {

class FieldWarnings final : public EngineService {
 public:
  static constexpr ServiceSlot kSlot = ServiceSlot::TemplateWarnings;
  std::set<std::string, std::less<>> given;
};

}  // namespace engine
