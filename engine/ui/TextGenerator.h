#pragma once
// Lays text out with a font's metrics: rich-text tags removed, lines broken
// at newlines and (when wrapping) at spaces to fit a width, lines placed in
// a rectangle by the alignment, and one quad per visible glyph.
//
// Measures, at font size s with the font's line height h(s):
//  - a line's width is the sum of its advances and kerning, trailing spaces
//    excluded;
//  - n lines are h + (n - 1) x h x lineSpacing high; no text is 0 high.
// A word wider than the wrap width is broken between characters; CJK text
// may break before any ideograph.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Rect.h"
#include "engine/ui/Text.h"

namespace engine {

class Font;

struct TextGenerationSettings {
  float fontSize = 14;
  float lineSpacing = 1;
  bool richText = true;
  TextAnchor alignment = TextAnchor::UpperLeft;
  // Wrap at the rect's width.
  bool wrap = true;
  // Drop the lines that do not fit in the rect's height.
  bool truncate = false;
  Rect rect;
};

struct GlyphQuad {
  int charIndex = 0;  // among the displayed characters (tags removed)
  char32_t codepoint = 0;
  Rect box;  // in the text's local units
};

struct TextLine {
  int firstChar = 0;
  int charCount = 0;
  float width = 0;
  float top = 0;  // in the text's local units
};

struct TextLayout {
  std::vector<TextLine> lines;
  std::vector<GlyphQuad> glyphs;
  float width = 0;   // of the widest line
  float height = 0;  // of all the lines
};

class TextGenerator {
 public:
  // The code points shown: UTF-8 decoded (bad bytes read as U+FFFD), tags
  // removed when rich is set.
  static std::u32string DisplayedText(std::string_view text, bool rich);
  // The colour of each displayed character: `base`, or inside
  // <color=...> ... </color> (nested, the innermost counting) the tag's
  // colour, "#RRGGBB", "#RRGGBBAA" or a name (black, blue, brown, cyan,
  // darkblue, green, grey, lightblue, lime, magenta, maroon, navy, olive,
  // orange, purple, red, silver, teal, white, yellow; aqua and fuchsia too),
  // its alpha times base's. A colour not read keeps the one outside it.
  static std::vector<Color> DisplayedColors(std::string_view text, bool rich, const Color& base);
  // The text with only its first `shown` displayed characters and, when
  // rich is set, every tag, so the markup stays whole while it is typed out.
  static std::string TypedPrefix(std::string_view text, bool rich, size_t shown);

  // The width of the longest line, without wrapping.
  static float PreferredWidth(const Font& font, std::string_view text, const TextGenerationSettings& settings);
  // The height of the lines, wrapped at the rect's width when wrapping.
  static float PreferredHeight(const Font& font, std::string_view text, const TextGenerationSettings& settings);
  static TextLayout Generate(const Font& font, std::string_view text, const TextGenerationSettings& settings);
};

}  // namespace engine
