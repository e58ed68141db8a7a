#pragma once
// Underlines a text in its own colour: a 2-unit line 2 units below the
// lowest glyph, across the text's full width (the settings panel's links).
#include "engine/ui/BaseMeshEffect.h"

class VistaUnderLine : public engine::BaseMeshEffect {
 public:
  // An empty text has no glyphs to measure and gets no line.
  void ModifyMesh(engine::VertexHelper& mesh) override;
};
