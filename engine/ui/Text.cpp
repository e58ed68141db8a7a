/*
 * Holds a label's text settings and turns them into layout sizes and glyph quads, leaving the
 * measuring to TextGenerator with the default font. Each setter stores its value and calls
 * Changed, which marks the mesh and the layout stale; nothing is measured at that point. Layout
 * later asks for the preferred sizes, which are cached against the inputs they were measured from.
 * Drawing goes through OnPopulateMesh, which takes its quads from glyphQuads, which in turn takes
 * its size from drawnFontSize.
 */
#include "engine/ui/Text.h"

#include <algorithm>

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Font.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextGenerator.h"

namespace engine {

ENGINE_REGISTER_CLASS(Text, Graphic) {
  c.Property("text", &Text::text, &Text::SetText);
  // A 300-unit glyph is already a third of a phone's width.
  c.Property("fontSize", &Text::fontSize, &Text::SetFontSize, {1, 300, 14});
  c.Property("alignment", &Text::alignment, &Text::SetAlignment);
  c.Property("horizontalOverflow", &Text::horizontalOverflow, &Text::SetHorizontalOverflow);
  c.Property("verticalOverflow", &Text::verticalOverflow, &Text::SetVerticalOverflow);
  // The last number in these braces equals the field's initial value in Text.h (here 1), so change
  // the two together.
  c.Property("lineSpacing", &Text::lineSpacing, &Text::SetLineSpacing, {0, 10, 1});
  c.Property("richText", &Text::richText, &Text::SetRichText);
  c.Property("resizeTextForBestFit", &Text::resizeTextForBestFit, &Text::SetResizeTextForBestFit);
  c.Property("resizeTextMinSize", &Text::resizeTextMinSize, &Text::SetResizeTextMinSize, {1, 300, 10});
  c.Property("resizeTextMaxSize", &Text::resizeTextMaxSize, &Text::SetResizeTextMaxSize, {1, 300, 40});
}

namespace {

Rect RectOf(const Text& text) {
  const RectTransform* rt = text.rectTransform();
  return rt ? rt->rect() : Rect{};
}

}  // namespace

// Every setter ends here, even when the value is the same as before. New text or sizes can alter
// the preferred sizes as well as the glyphs, so both the mesh and the layout are marked.
void Text::Changed() {
  SetVerticesDirty();
  LayoutRebuilder::SetDirty(rectTransform());
}

void Text::SetText(std::string text) {
  text_ = std::move(text);
  Changed();
}
void Text::SetFontSize(int size) {
  fontSize_ = std::max(size, 0);
  Changed();
}
void Text::SetAlignment(TextAnchor alignment) {
  alignment_ = alignment;
  Changed();
}
void Text::SetLineSpacing(float spacing) {
  lineSpacing_ = std::max(spacing, 0.0f);
  Changed();
}
void Text::SetRichText(bool rich) {
  richText_ = rich;
  Changed();
}
void Text::SetHorizontalOverflow(HorizontalWrapMode mode) {
  horizontalOverflow_ = mode;
  Changed();
}
void Text::SetVerticalOverflow(VerticalWrapMode mode) {
  verticalOverflow_ = mode;
  Changed();
}
void Text::SetResizeTextForBestFit(bool fit) {
  resizeTextForBestFit_ = fit;
  Changed();
}
void Text::SetResizeTextMinSize(int size) {
  resizeTextMinSize_ = std::max(size, 0);
  Changed();
}
void Text::SetResizeTextMaxSize(int size) {
  resizeTextMaxSize_ = std::max(size, 0);
  Changed();
}

// Best fit, wrapping and the rect play no part in this width, so the key holds fixed values for
// wrap and width. The cache starts with a font size of -1, which the setters cannot produce, so
// the first call always measures.
float Text::preferredWidth() const {
  const Measure key{text_, fontSize_, lineSpacing_, richText_, false, 0, 0};
  if (!(key == widthCache_)) {
    TextGenerationSettings s;
    s.fontSize = static_cast<float>(fontSize_);
    s.lineSpacing = lineSpacing_;
    s.richText = richText_;
    widthCache_ = key;
    widthCache_.value = TextGenerator::PreferredWidth(Font::Default(), text_, s);
  }
  return widthCache_.value;
}

float Text::preferredHeight() const {
  const bool wrap = horizontalOverflow_ == HorizontalWrapMode::Wrap;
  // The rect's width enters the key only when wrapping. With overflow it stays 0, so resizing the
  // rect does not force a new measurement.
  const Measure key{text_, fontSize_, lineSpacing_, richText_, wrap, wrap ? RectOf(*this).width : 0, 0};
  if (!(key == heightCache_)) {
    TextGenerationSettings s;
    s.fontSize = static_cast<float>(fontSize_);
    s.lineSpacing = lineSpacing_;
    s.richText = richText_;
    s.wrap = wrap;
    s.rect.width = key.width;
    // Copying the key also resets the value to 0, so the measured value has to be stored after it.
    heightCache_ = key;
    heightCache_.value = TextGenerator::PreferredHeight(Font::Default(), text_, s);
  }
  return heightCache_.value;
}

int Text::drawnFontSize() const {
  if (!resizeTextForBestFit_) return fontSize_;
  const Rect r = RectOf(*this);
  TextGenerationSettings s;
  s.lineSpacing = lineSpacing_;
  s.richText = richText_;
  s.wrap = horizontalOverflow_ == HorizontalWrapMode::Wrap;
  s.rect = r;
  const Font& font = Font::Default();
  // Each call overwrites the font size in the shared settings. When wrapping, lines are already
  // broken to the rect's width, so only the height decides; otherwise the longest line must fit
  // too. The 0.01 slack absorbs rounding.
  auto fits = [&](int size) {
    s.fontSize = static_cast<float>(size);
    if (TextGenerator::PreferredHeight(font, text_, s) > r.height + 0.01f) return false;
    return s.wrap || TextGenerator::PreferredWidth(font, text_, s) <= r.width + 0.01f;
  };
  // Fitting only gets harder as the size grows, so search for the last fit.
  int low = std::min(resizeTextMinSize_, resizeTextMaxSize_), high = std::max(resizeTextMinSize_, resizeTextMaxSize_);
  // The lower bound is returned even when it does not fit; past this line, low is always a size
  // that fits.
  if (!fits(low)) return low;
  while (low < high) {
    // Rounds up so that the range shrinks on each pass. With low 10 and high 11, mid is 11;
    // rounding down would give 10 again and never end if it fits.
    const int mid = low + (high - low + 1) / 2;
    if (fits(mid))
      low = mid;
    else
      high = mid - 1;
  }
  return low;
}

std::vector<GlyphQuad> Text::glyphQuads() const {
  TextGenerationSettings s;
  s.fontSize = static_cast<float>(drawnFontSize());
  s.lineSpacing = lineSpacing_;
  s.richText = richText_;
  s.alignment = alignment_;
  s.wrap = horizontalOverflow_ == HorizontalWrapMode::Wrap;
  s.truncate = verticalOverflow_ == VerticalWrapMode::Truncate;
  s.rect = RectOf(*this);
  return TextGenerator::Generate(Font::Default(), text_, s).glyphs;
}

std::shared_ptr<const Texture> Text::mainTexture() const { return Font::Default().glyphSheet(); }

void Text::OnPopulateMesh(VertexHelper& mesh) const {
  const Font& font = Font::Default();
  // Plain text skips the second decoding pass; an empty colour list makes each glyph below fall
  // back to the label's own colour.
  const bool coloured = richText_ && text_.find("<color") != std::string::npos;
  const std::vector<Color> colours =
      coloured ? TextGenerator::DisplayedColors(text_, true, color()) : std::vector<Color>();
  for (const GlyphQuad& g : glyphQuads()) {
    // Both charIndex and the colour list count displayed characters with tags removed, so one
    // indexes the other directly.
    const auto at = static_cast<size_t>(g.charIndex);
    const Color& c = at < colours.size() ? colours[at] : color();
    const float x0 = g.box.x, y0 = g.box.y, x1 = g.box.x + g.box.width, y1 = g.box.y + g.box.height;
    const Rect uv = font.GlyphUV(g.codepoint);
    const float u0 = uv.x, v0 = uv.y, u1 = uv.xMax(), v1 = uv.yMax();
    // Corners run bottom left, top left, top right, bottom right, with y pointing up, and each
    // takes the matching corner of the glyph's UV rect.
    mesh.AddUIVertexQuad({UIVertex{{x0, y0, 0}, c, {u0, v0}}, UIVertex{{x0, y1, 0}, c, {u0, v1}},
                          UIVertex{{x1, y1, 0}, c, {u1, v1}}, UIVertex{{x1, y0, 0}, c, {u1, v0}}});
  }
}

}  // namespace engine
