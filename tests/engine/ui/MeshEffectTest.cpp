// Mesh effects: a text's mesh rebuilt with its effects whenever its look
// changes, shadows and outlines drawn behind it.
#include <gtest/gtest.h>

#include <algorithm>

#include "UIFixture.h"
#include "engine/ui/BaseMeshEffect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// A line under the glyphs, in the graphic's colour.
class Underline : public BaseMeshEffect {
 public:
  void ModifyMesh(VertexHelper& mesh) override {
    // Counted before the early return, so runs also includes calls with an empty mesh.
    ++runs;
    // Without vertices the starting bounds of 1e9 would be kept and become the quad's corners.
    if (mesh.currentVertCount() == 0) return;
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f;
    for (const UIVertex& v : mesh.vertices()) {
      x0 = std::min(x0, v.position.x);
      x1 = std::max(x1, v.position.x);
      y0 = std::min(y0, v.position.y);
    }
    const Color c = graphic()->color();
    // A strip 2 units high, from 2 to 4 below the lowest vertex. Its quad is appended after the
    // glyphs, which the vertex indices in the tests rely on.
    mesh.AddUIVertexQuad({UIVertex{{x0, y0 - 2, 0}, c, {0, 0}}, UIVertex{{x1, y0 - 2, 0}, c, {0, 0}},
                          UIVertex{{x1, y0 - 4, 0}, c, {0, 0}}, UIVertex{{x0, y0 - 4, 0}, c, {0, 0}}});
  }
  int runs = 0;
};

class MeshEffectTest : public UIFixture {
 protected:
  Text* Label() {
    Text* text = MakeUI("link", MakeCanvas(), {0, 0}, {300, 40})->AddComponent<Text>();
    text->SetText("Terms");
    text->SetColor(Color(1, 0, 0, 1));
    return text;
  }
};

TEST_F(MeshEffectTest, AnEffectRunsWhenTheTextsLookChanges) {
  Text* text = Label();
  auto* line = text->gameObject()->AddComponent<Underline>();
  const VertexHelper& mesh = text->mesh();
  // Five glyphs of four vertices and the underline's four, so index 20 is the line's upper left
  // corner.
  ASSERT_EQ(mesh.currentVertCount(), 5 * 4 + 4);
  const UIVertex corner = mesh.GetUIVertex(20);
  EXPECT_EQ(corner.color, Color(1, 0, 0, 1));
  float lowest = 1e9f;
  for (int i = 0; i < 20; ++i) lowest = std::min(lowest, mesh.GetUIVertex(i).position.y);
  EXPECT_EQ(corner.position.y, lowest - 2);
  EXPECT_EQ(mesh.currentIndexCount(), 6 * 6);
  // Kept until something changes.
  text->mesh();
  EXPECT_EQ(line->runs, 1);
  text->SetColor(Color(0, 0, 1, 1));
  EXPECT_EQ(text->mesh().GetUIVertex(20).color, Color(0, 0, 1, 1));
  text->rectTransform()->SetSizeDelta({200, 40});
  text->mesh();
  // One run for the first mesh, one for the colour and one for the size; the repeated request in
  // between added none.
  EXPECT_EQ(line->runs, 3);
  line->SetEnabled(false);
  EXPECT_EQ(text->mesh().currentVertCount(), 20);
  // An empty text has no glyphs to underline.
  line->SetEnabled(true);
  text->SetText("");
  // The effect is enabled again here, so the zero comes from its early return.
  EXPECT_EQ(text->mesh().currentVertCount(), 0);
}

TEST_F(MeshEffectTest, ShadowsAndOutlinesDrawCopiesBehindInTheirColour) {
  Text* text = Label();
  text->SetText("T");
  auto* shadow = text->gameObject()->AddComponent<Shadow>();
  shadow->SetEffectColor(Color(0, 0, 0, 0.5f));
  shadow->SetEffectDistance({2, -3});
  const VertexHelper& mesh = text->mesh();
  // The shadow's copy takes vertices 0 to 3 and the glyph 4 to 7; what comes first in the mesh is
  // drawn behind.
  ASSERT_EQ(mesh.currentVertCount(), 8);
  EXPECT_EQ(mesh.GetUIVertex(0).position, mesh.GetUIVertex(4).position + Vector3(2, -3, 0));
  EXPECT_EQ(mesh.GetUIVertex(0).color, Color(0, 0, 0, 0.5f));
  EXPECT_EQ(mesh.GetUIVertex(4).color, Color(1, 0, 0, 1));
  shadow->SetEnabled(false);
  text->gameObject()->AddComponent<Outline>();
  // Four copies and the glyph itself. The shadow is switched off first, as its copy would add to
  // the count.
  EXPECT_EQ(text->mesh().currentVertCount(), 4 * 5);
  EXPECT_EQ(text->mesh().currentIndexCount(), 6 * 5);
}

}  // namespace
}  // namespace engine
