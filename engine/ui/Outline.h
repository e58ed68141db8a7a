#pragma once
// A shadow drawn four times, moved by the effect distance towards each
// corner, so the graphic gets a rim.
#include "engine/ui/Shadow.h"

namespace engine {

class Outline : public Shadow {
 public:
  void ModifyMesh(VertexHelper& mesh) override;
};

}  // namespace engine
