#pragma once
// The table of the 32 layer names. The engine's own layers are named from the
// start; a game names its layers at start-up.
#include <string>
#include <string_view>

namespace engine {

class Layers {
 public:
  // The index of a named layer, or -1 when no layer has that name.
  static int NameToLayer(std::string_view name);
  // "" for an unnamed or out-of-range layer.
  static std::string LayerToName(int layer);
  static void SetName(int layer, std::string name);
  // Restores the engine's own names only.
  static void Reset();
};

}  // namespace engine
