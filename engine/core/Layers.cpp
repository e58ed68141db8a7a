/*
 * Keeps one process-wide table of names in which a layer's number is its index, filled with the
 * engine's names during static initialization.
 */
#include "engine/core/Layers.h"

#include <array>

#include "engine/core/Engine.h"

namespace engine {
namespace {

// Built on first use, so the initializer below can fill it whatever order files are initialized
// in.
std::array<std::string, 32>& Names() {
  static std::array<std::string, 32> names;
  return names;
}

void SetEngineNames() {
  auto& n = Names();
  n.fill("");
  n[0] = "Default";
  n[1] = "TransparentFX";
  n[2] = "Ignore Raycast";
  n[4] = "Water";
  n[5] = "UI";
}

[[maybe_unused]] const bool kNamed = [] {
  SetEngineNames();
  return Engine::AddProcessReset(SetEngineNames);
}();

}  // namespace

int Layers::NameToLayer(std::string_view name) {
  if (name.empty()) return -1;
  const auto& n = Names();
  // The lowest index wins when two layers share a name.
  for (int i = 0; i < 32; ++i)
    if (n[static_cast<size_t>(i)] == name) return i;
  return -1;
}

std::string Layers::LayerToName(int layer) {
  if (layer < 0 || layer >= 32) return "";
  return Names()[static_cast<size_t>(layer)];
}

void Layers::SetName(int layer, std::string name) {
  if (layer >= 0 && layer < 32) Names()[static_cast<size_t>(layer)] = std::move(name);
}

void Layers::Reset() { SetEngineNames(); }

}  // namespace engine
