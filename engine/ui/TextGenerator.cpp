/*
 * Turns UTF-8 text with optional markup into measured lines and positioned glyph quads. Text is
 * decoded and stripped of tags first, then BreakLines splits it into lines, and both the preferred
 * sizes and Generate work from that same result, so measuring and drawing agree. DisplayedColors
 * and TypedPrefix walk the raw text again using the same tag test; a change to what counts as a
 * displayed character must be made in all three walks. No state is kept between calls.
 */
#include "engine/ui/TextGenerator.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "engine/core/HexColor.h"
#include "engine/ui/Font.h"

namespace engine {
namespace {

// Lengths that differ by less than this count as equal, so a rect exactly
// as wide as its text's preferred width keeps it on one line.
constexpr float kFitTolerance = 0.01f;

// A bad sequence yields one U+FFFD and moves on by a single byte, so decoding picks up again at
// the next valid lead byte.
std::u32string DecodeUtf8(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the number of continuation bytes, or -1 for a byte that
    // cannot start a character. For E2 82 AC, extra is 2 and c starts as 2; adding six bits from
    // each further byte gives 0x82, then 0x20AC, the euro sign.
    int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
    char32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
    bool ok = extra >= 0 && i + static_cast<size_t>(extra) < s.size();
    for (int k = 1; ok && k <= extra; ++k) {
      const auto cont = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      if ((cont >> 6) != 0x2) ok = false;
      c = (c << 6) | (cont & 0x3F);
    }
    // Surrogates and values above 0x10FFFF are not characters, even when their bytes are well
    // formed.
    if (!ok || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
      out.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    out.push_back(c);
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

bool StartsWith(std::u32string_view s, std::u32string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// The markup the UI reads as styling; anything else in angle brackets is text.
bool IsTag(std::u32string_view inner) {
  for (std::u32string_view whole : {U"b", U"/b", U"i", U"/i", U"/color", U"/size", U"/material"})
    if (inner == whole) return true;
  // A prefix needs a value after it, so <color=> is shown as text. Matching is case-sensitive, so
  // <B> is too.
  for (std::u32string_view prefix : {U"color=", U"size=", U"material=", U"quad "})
    if (StartsWith(inner, prefix) && inner.size() > prefix.size()) return true;
  return false;
}

bool IsSpace(char32_t c) { return c == U' ' || c == U'\u3000'; }
// Ideographs and kana may start a new line anywhere.
bool BreaksBefore(char32_t c) { return c >= 0x2E80 && c <= 0x9FFF; }

// Measures characters at one size. It keeps references to the font and the string, so both must
// outlive it.
class Measurer {
 public:
  Measurer(const Font& font, const std::u32string& chars, float size) : font_(font), chars_(chars), size_(size) {}

  // Kerning applies only between two characters of the same line, so a character's advance depends
  // on where its line starts.
  float Advance(size_t i, size_t lineStart) const {
    float a = font_.Advance(chars_[i], size_);
    if (i > lineStart) a += font_.Kerning(chars_[i - 1], chars_[i], size_);
    return a;
  }
  float Width(size_t first, size_t end) const {
    while (end > first && IsSpace(chars_[end - 1])) --end;
    float w = 0;
    for (size_t i = first; i < end; ++i) w += Advance(i, first);
    return w;
  }

 private:
  const Font& font_;
  const std::u32string& chars_;
  float size_;
};

// Empty text gives no lines, but a trailing newline gives an empty last one: "a\n" is two lines.
// The newline itself belongs to neither line. With every advance 10, no kerning and a width of 50,
// "aaa bbb" reaches 50 at the first b and 60 at the second, so the line ends after the space, with
// a width of 30, and the next starts at the first b.
std::vector<TextLine> BreakLines(const Font& font, const std::u32string& chars, float size, bool wrap, float width) {
  std::vector<TextLine> lines;
  if (chars.empty()) return lines;
  const Measurer m(font, chars, size);
  auto push = [&](size_t first, size_t end) {
    lines.push_back({static_cast<int>(first), static_cast<int>(end - first), m.Width(first, end), 0});
  };
  size_t paragraph = 0;
  for (;;) {
    const size_t newline = std::min(chars.find(U'\n', paragraph), chars.size());
    size_t lineStart = paragraph;
    if (wrap) {
      float pen = 0;
      size_t lastBreak = 0;  // where a line may start; 0 is "none here"
      for (size_t i = lineStart; i < newline; ++i) {
        const float advance = m.Advance(i, lineStart);
        // A space never causes a break itself; it may hang past the edge, since trailing spaces
        // are not counted in the line's width.
        if (IsSpace(chars[i])) {
          pen += advance;
          lastBreak = i + 1;
          continue;
        }
        if (BreaksBefore(chars[i]) && i > lineStart) lastBreak = i;
        // The first character of a line is always accepted, however narrow the width, so every
        // line takes at least one and the loop moves forward.
        if (i > lineStart && pen + advance > width + kFitTolerance) {
          const size_t end = lastBreak > lineStart ? lastBreak : i;
          push(lineStart, end);
          // Measure the carried-over characters again from the new line.
          lineStart = end;
          // The loop's increment brings i back to lineStart. This cannot wrap below zero, because
          // end is always past the old line start.
          i = lineStart - 1;
          pen = 0;
          lastBreak = 0;
          continue;
        }
        pen += advance;
      }
    }
    push(lineStart, newline);
    if (newline >= chars.size()) break;
    paragraph = newline + 1;
  }
  return lines;
}

// Line spacing scales the steps between lines but not the first line: three lines of height 20 at
// spacing 1.5 take 20 + 2 x 20 x 1.5 = 80.
float LinesHeight(const Font& font, const TextGenerationSettings& s, size_t count) {
  if (count == 0) return 0;
  const float h = font.lineHeight(s.fontSize);
  return h + static_cast<float>(count - 1) * h * s.lineSpacing;
}

}  // namespace

std::u32string TextGenerator::DisplayedText(std::string_view text, bool rich) {
  const std::u32string decoded = DecodeUtf8(text);
  std::u32string out;
  out.reserve(decoded.size());
  for (size_t i = 0; i < decoded.size(); ++i) {
    const char32_t c = decoded[i];
    if (rich && c == U'<') {
      const size_t close = decoded.find(U'>', i + 1);
      // An opening bracket without a recognised tag falls through and is shown as it stands.
      if (close != std::u32string::npos && IsTag(std::u32string_view(decoded).substr(i + 1, close - i - 1))) {
        i = close;
        continue;
      }
    }
    // Dropping carriage returns makes a CR LF pair count as a single line break.
    if (c == U'\r') continue;
    out.push_back(c == U'\t' ? U' ' : c);
  }
  return out;
}

namespace {

// The colour a <color=...> tag names; none when it names none.
std::optional<Color> TagColor(std::u32string_view value) {
  std::string name;
  for (char32_t c : value) {
    // Quotes are skipped and capitals lowered, so "Red" in quotes matches red. A value that starts
    // with # goes to the hex parser; anything else must be in the table.
    if (c == U'"' || c == U'\'') continue;
    if (c > 0x7F) return std::nullopt;
    name += static_cast<char>(c >= U'A' && c <= U'Z' ? c - U'A' + U'a' : c);
  }
  if (!name.empty() && name[0] == '#') return ParseHexColor(name);
  static const std::pair<const char*, const char*> kNames[] = {
      {"aqua", "#00ffff"},      {"black", "#000000"},  {"blue", "#0000ff"},   {"brown", "#a52a2a"},
      {"cyan", "#00ffff"},      {"darkblue", "#0000a0"}, {"fuchsia", "#ff00ff"}, {"green", "#008000"},
      {"grey", "#808080"},      {"lightblue", "#add8e6"}, {"lime", "#00ff00"},  {"magenta", "#ff00ff"},
      {"maroon", "#800000"},    {"navy", "#000080"},   {"olive", "#808000"},  {"orange", "#ffa500"},
      {"purple", "#800080"},    {"red", "#ff0000"},    {"silver", "#c0c0c0"}, {"teal", "#008080"},
      {"white", "#ffffff"},     {"yellow", "#ffff00"}};
  for (const auto& [known, hex] : kNames)
    if (name == known) return ParseHexColor(hex);
  return std::nullopt;
}

}  // namespace

// Keeps a stack of open colours with base at the bottom. The result has one entry per character of
// DisplayedText, so the two can share indices.
std::vector<Color> TextGenerator::DisplayedColors(std::string_view text, bool rich, const Color& base) {
  const std::u32string decoded = DecodeUtf8(text);
  std::vector<Color> out;
  out.reserve(decoded.size());
  std::vector<Color> open{base};
  for (size_t i = 0; i < decoded.size(); ++i) {
    const char32_t c = decoded[i];
    if (rich && c == U'<') {
      const size_t close = decoded.find(U'>', i + 1);
      const std::u32string_view inner =
          close == std::u32string::npos ? std::u32string_view() : std::u32string_view(decoded).substr(i + 1, close - i - 1);
      if (close != std::u32string::npos && IsTag(inner)) {
        if (StartsWith(inner, U"color=")) {
          Color colour = open.back();
          if (const std::optional<Color> named = TagColor(inner.substr(6))) {
            colour = *named;
            // A tag alpha of 1 with a base alpha of 0.5 gives 0.5, so fading the label fades its
            // coloured parts too.
            colour.a *= base.a;
          }
          // Pushed even when the colour could not be read, so that its closing tag removes this
          // entry and not the colour outside it.
          open.push_back(colour);
        } else if (inner == U"/color" && open.size() > 1) {
          open.pop_back();
        }
        i = close;
        continue;
      }
    }
    if (c == U'\r') continue;
    out.push_back(open.back());
  }
  return out;
}

// Continues to the end of the text after the limit is reached, because later tags must still be
// copied. With shown 2, "a<b>cd</b>" becomes "a<b>c</b>".
std::string TextGenerator::TypedPrefix(std::string_view text, bool rich, size_t shown) {
  std::string out;
  size_t count = 0;
  for (size_t i = 0; i < text.size();) {
    if (rich && text[i] == '<') {
      const size_t close = text.find('>', i + 1);
      if (close != std::string_view::npos && IsTag(DecodeUtf8(text.substr(i + 1, close - i - 1)))) {
        out.append(text.substr(i, close + 1 - i));
        i = close + 1;
        continue;
      }
    }
    // One code point: its lead byte and the continuation bytes after it.
    size_t end = i + 1;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) >> 6) == 0x2) ++end;
    if (count < shown) out.append(text.substr(i, end - i));
    // Carriage returns are not displayed, so they do not use up the limit.
    if (text[i] != '\r') ++count;
    i = end;
  }
  return out;
}

float TextGenerator::PreferredWidth(const Font& font, std::string_view text, const TextGenerationSettings& settings) {
  float width = 0;
  // Passes no wrapping whatever the settings say, so only explicit newlines split the text here.
  for (const TextLine& line : BreakLines(font, DisplayedText(text, settings.richText), settings.fontSize, false, 0))
    width = std::max(width, line.width);
  return width;
}

float TextGenerator::PreferredHeight(const Font& font, std::string_view text, const TextGenerationSettings& settings) {
  const std::u32string chars = DisplayedText(text, settings.richText);
  return LinesHeight(font, settings, BreakLines(font, chars, settings.fontSize, settings.wrap, settings.rect.width).size());
}

TextLayout TextGenerator::Generate(const Font& font, std::string_view text, const TextGenerationSettings& settings) {
  const std::u32string chars = DisplayedText(text, settings.richText);
  const Rect& r = settings.rect;
  TextLayout layout;
  layout.lines = BreakLines(font, chars, settings.fontSize, settings.wrap, r.width);
  // Whole lines are dropped from the end; a rect shorter than one line shows nothing. The height
  // is taken afterwards, so the alignment places only the lines that remain.
  if (settings.truncate)
    while (!layout.lines.empty() && LinesHeight(font, settings, layout.lines.size()) > r.height + kFitTolerance)
      layout.lines.pop_back();
  layout.height = LinesHeight(font, settings, layout.lines.size());
  // Relies on TextAnchor listing its values row by row, left to right: MiddleRight is 5, giving
  // column 1.0 and row 1.
  const int anchor = static_cast<int>(settings.alignment);
  const float column = static_cast<float>(anchor % 3) * 0.5f;  // 0 left, 0.5 centre, 1 right
  const int row = anchor / 3;                                  // 0 upper, 1 middle, 2 lower
  // The y axis points up, so the top is the larger value. In a rect from 0 to 100, a block 40 high
  // starts at 100, 70 or 40 for upper, middle or lower.
  const float blockTop = row == 0 ? r.yMax() : row == 1 ? r.y + (r.height + layout.height) * 0.5f : r.y + layout.height;
  const float pitch = font.lineHeight(settings.fontSize) * settings.lineSpacing;
  const float ascent = font.ascent(settings.fontSize);
  const Measurer m(font, chars, settings.fontSize);
  for (size_t l = 0; l < layout.lines.size(); ++l) {
    TextLine& line = layout.lines[l];
    line.top = blockTop - static_cast<float>(l) * pitch;
    layout.width = std::max(layout.width, line.width);
    const float baseline = line.top - ascent;
    // A line wider than the rect gives a negative offset: centred, a 120 wide line in a 100 wide
    // rect starts 10 to the left and overflows both sides equally.
    float pen = r.x + (r.width - line.width) * column;
    const auto first = static_cast<size_t>(line.firstChar);
    for (size_t i = first; i < first + static_cast<size_t>(line.charCount); ++i) {
      const float advance = m.Advance(i, first);
      // The pen has not yet moved by the kerning with the previous character, so it is split out
      // here to shift this glyph's box.
      const float kern = advance - font.Advance(chars[i], settings.fontSize);
      const Rect box = font.GlyphBox(chars[i], settings.fontSize);
      if (box.width > 0 && box.height > 0 && !IsSpace(chars[i]))
        layout.glyphs.push_back({static_cast<int>(i), chars[i], {pen + kern + box.x, baseline + box.y, box.width, box.height}});
      pen += advance;
    }
  }
  return layout;
}

}  // namespace engine
