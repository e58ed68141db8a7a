#pragma once
// A TrueType font's metrics, read through stb_truetype. Sizes are em sizes
// in UI units (a text's font size); lengths come back in the same units,
// y up from the baseline.
//
// The UI draws with DejaVu Sans, read from the system's fonts (Debian's
// fonts-dejavu-core). When the file cannot be read the error is logged once
// and rough fixed metrics stand in, so layout still works.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Rect.h"

namespace engine {

class Texture;

class Font {
 public:
  static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  // Larger than any font of a script's full range (DejaVu Sans holds 0.7 MiB).
  static constexpr std::uint64_t kMostBytes = std::uint64_t{32} << 20;

  // Loaded once per process; the file is read-only data.
  static const Font& Default();

  explicit Font(const std::string& path);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  bool loaded() const { return info_ != nullptr; }

  // Above the baseline, below it (negative) and from one baseline to the next.
  float ascent(float size) const;
  float descent(float size) const;
  float lineHeight(float size) const;
  // A code point the font lacks is measured as a full em box (most of them
  // are CJK ideographs, which are that wide).
  float Advance(char32_t c, float size) const;
  // The extra advance between two neighbours (usually negative or 0).
  float Kerning(char32_t left, char32_t right, float size) const;
  // The glyph's ink box relative to the pen on the baseline; empty (zero
  // size) for blank glyphs such as the space.
  Rect GlyphBox(char32_t c, float size) const;

  // The glyph sheet a text's mesh points into: each glyph drawn once, on
  // first use, at kSheetEm pixels to the em, white with its coverage in
  // alpha. Its top left corner is a solid block.
  static constexpr int kSheetEm = 48;
  static constexpr int kSheetSize = 1024;
  std::shared_ptr<const Texture> glyphSheet() const;
  // Where the glyph's ink box (GlyphBox) lies on the sheet, in texture
  // coordinates (v up). A glyph the font lacks, or one that no longer fits
  // on the sheet, shows the solid block, as a box.
  Rect GlyphUV(char32_t c) const;

 private:
  struct Glyph {
    int index = 0;
    bool missing = false;
    float advance = 0;  // in font units
    Rect box;           // in font units
    bool drawn = false;  // on the glyph sheet, at sheetUV
    Rect sheetUV;
  };
  struct Info;

  const Glyph& Find(char32_t c) const;
  float Scale(float size) const;

  std::vector<unsigned char> data_;
  std::unique_ptr<Info> info_;
  float ascent_ = 0, descent_ = 0, lineGap_ = 0, unitsPerEm_ = 1;
  mutable std::unordered_map<char32_t, Glyph> glyphs_;
  mutable std::unordered_map<uint64_t, float> kerning_;
  // The glyph sheet, packed in shelves from the top left.
  mutable std::shared_ptr<Texture> sheet_;
  mutable int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
};

}  // namespace engine
