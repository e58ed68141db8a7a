/*
 * Loads a TrueType file, answers metric questions from it and rasterizes glyphs on demand into one
 * shared sheet. The constructor settles which of two modes the font stays in: with info_ set,
 * measurements are cached in font units and scaled on the way out; without it, fixed em fractions
 * answer. Find needs info_, so its callers test it first. The const methods fill the caches and
 * the sheet as they go, and a drawn glyph never moves, so coordinates handed out stay valid.
 */
#include "engine/ui/Font.h"

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include "engine/core/FileRead.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace engine {

// Keeps stb_truetype out of the header. stbtt_fontinfo holds a pointer into the file's bytes, so
// data_ must stay unchanged as long as info_ is in use.
struct Font::Info {
  stbtt_fontinfo font;
};

namespace {

// The solid block in the sheet's top left corner, and the gap kept around
// each glyph so that neighbours never bleed into each other.
constexpr int kSolid = 4;
constexpr int kGap = 1;
// Spans pixels 1 to 3 of the 4 pixel block, one pixel in from each edge, so filtered sampling
// reads only white. v runs up, hence the 1 minus.
const Rect kSolidUV = Rect::MinMax(1.0f / Font::kSheetSize, 1 - 3.0f / Font::kSheetSize, 3.0f / Font::kSheetSize,
                                   1 - 1.0f / Font::kSheetSize);

// Stand-in metrics (in ems) for a font that could not be read.
constexpr float kFallbackAdvance = 0.55f;
constexpr float kFallbackAscent = 0.93f;
constexpr float kFallbackDescent = -0.24f;

}  // namespace

const Font& Font::Default() {
  static const Font font(kDefaultPath);
  return font;
}

Font::Font(const std::string& path) {
  const FileRead file = ReadFileWithin(path, kMostBytes);
  if (file.bytes) data_.assign(file.bytes->begin(), file.bytes->end());
  auto info = std::make_unique<Info>();
  // Empty data gets -1 without asking stb, which would read past the end of an empty buffer.
  const int offset = data_.empty() ? -1 : stbtt_GetFontOffsetForIndex(data_.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&info->font, data_.data(), offset)) {
    Log::Error("cannot read the font '{}': {}; text is measured with stand-in metrics", path,
               file.bytes ? "it is no TrueType font" : file.problem);
    data_.clear();
    return;
  }
  int ascent = 0, descent = 0, lineGap = 0;
  stbtt_GetFontVMetrics(&info->font, &ascent, &descent, &lineGap);
  ascent_ = static_cast<float>(ascent);
  descent_ = static_cast<float>(descent);
  lineGap_ = static_cast<float>(lineGap);
  // The scale for a 1 pixel em is one over the units per em: 1/2048 gives 2048, and size 24 then
  // scales by 24/2048.
  const float emScale = stbtt_ScaleForMappingEmToPixels(&info->font, 1);
  unitsPerEm_ = emScale > 0 ? 1 / emScale : 1;
  info_ = std::move(info);
}

// Defined here because unique_ptr needs the complete Info to delete it.
Font::~Font() = default;

float Font::Scale(float size) const { return size / unitsPerEm_; }

float Font::ascent(float size) const { return info_ ? ascent_ * Scale(size) : kFallbackAscent * size; }
float Font::descent(float size) const { return info_ ? descent_ * Scale(size) : kFallbackDescent * size; }
float Font::lineHeight(float size) const {
  return info_ ? (ascent_ - descent_ + lineGap_) * Scale(size) : (kFallbackAscent - kFallbackDescent) * size;
}

// Looks a glyph up once and keeps it in font units, so one entry serves every size. References
// into an unordered_map survive later insertions, which lets Kerning hold two at once.
const Font::Glyph& Font::Find(char32_t c) const {
  auto it = glyphs_.find(c);
  if (it != glyphs_.end()) return it->second;
  Glyph g;
  g.index = stbtt_FindGlyphIndex(&info_->font, static_cast<int>(c));
  g.missing = g.index == 0;
  if (g.missing) {
    g.advance = unitsPerEm_;
    g.box = {unitsPerEm_ * 0.05f, 0, unitsPerEm_ * 0.9f, ascent_ * 0.9f};
  } else {
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&info_->font, g.index, &advance, &bearing);
    g.advance = static_cast<float>(advance);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (!stbtt_IsGlyphEmpty(&info_->font, g.index) && stbtt_GetGlyphBox(&info_->font, g.index, &x0, &y0, &x1, &y1))
      g.box = Rect::MinMax(static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1),
                           static_cast<float>(y1));
  }
  return glyphs_.emplace(c, g).first->second;
}

float Font::Advance(char32_t c, float size) const {
  if (!info_) return kFallbackAdvance * size;
  return Find(c).advance * Scale(size);
}

float Font::Kerning(char32_t left, char32_t right, float size) const {
  if (!info_) return 0;
  const Glyph& a = Find(left);
  const Glyph& b = Find(right);
  if (a.missing || b.missing) return 0;
  // Left index in the high half, right in the low half, so AV and VA get separate entries.
  const uint64_t key = (static_cast<uint64_t>(a.index) << 32) | static_cast<uint32_t>(b.index);
  auto it = kerning_.find(key);
  if (it == kerning_.end())
    it = kerning_.emplace(key, static_cast<float>(stbtt_GetGlyphKernAdvance(&info_->font, a.index, b.index))).first;
  return it->second * Scale(size);
}

Rect Font::GlyphBox(char32_t c, float size) const {
  if (!info_) {
    if (c == U' ' || c == U'\t') return {};
    return {0, 0, kFallbackAdvance * size, kFallbackAscent * 0.75f * size};
  }
  const Rect& r = Find(c).box;
  const float s = Scale(size);
  return {r.x * s, r.y * s, r.width * s, r.height * s};
}

std::shared_ptr<const Texture> Font::glyphSheet() const {
  if (!sheet_) {
    sheet_ = std::make_shared<Texture>(kSheetSize, kSheetSize);
    for (int y = 0; y < kSolid; ++y)
      for (int x = 0; x < kSolid; ++x) sheet_->SetPixel(x, y, Color(1, 1, 1, 1));
    shelfX_ = kSolid + kGap;
  }
  return sheet_;
}

Rect Font::GlyphUV(char32_t c) const {
  glyphSheet();
  if (!info_) return kSolidUV;
  const Glyph& cached = Find(c);
  if (cached.missing || cached.box.width <= 0 || cached.box.height <= 0) return kSolidUV;
  if (cached.drawn) return cached.sheetUV;
  Glyph& g = glyphs_[c];
  // Marked before the drawing, so a glyph that does not fit keeps the solid block and is not tried
  // again.
  g.drawn = true;
  g.sheetUV = kSolidUV;
  const float scale = Scale(static_cast<float>(kSheetEm));
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetGlyphBitmapBox(&info_->font, g.index, scale, scale, &x0, &y0, &x1, &y1);
  const int w = x1 - x0, h = y1 - y0;
  if (w <= 0 || h <= 0 || w + 2 * kGap > kSheetSize) return g.sheetUV;
  // A glyph whose right edge would pass the sheet's starts a new shelf below the tallest glyph of
  // this one.
  if (shelfX_ + w + kGap > kSheetSize) {
    shelfX_ = 0;
    shelfY_ += shelfHeight_ + kGap;
    shelfHeight_ = 0;
  }
  if (shelfY_ + h + kGap > kSheetSize) return g.sheetUV;  // full: a box from now on
  std::vector<unsigned char> coverage(static_cast<size_t>(w) * static_cast<size_t>(h));
  stbtt_MakeGlyphBitmap(&info_->font, coverage.data(), w, h, w, scale, scale, g.index);
  const int left = shelfX_ + kGap, top = shelfY_ + kGap;
  std::vector<uint8_t>& pixels = sheet_->pixels();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &pixels[(static_cast<size_t>(top + y) * kSheetSize + static_cast<size_t>(left + x)) * 4];
      p[0] = p[1] = p[2] = 255;
      p[3] = coverage[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
    }
  shelfX_ += w + kGap;
  shelfHeight_ = std::max(shelfHeight_, h + kGap);
  // The ink box (y up) in the bitmap's pixels (y down from its top left).
  const float size = static_cast<float>(kSheetSize);
  // The bitmap's edges are rounded outward to whole pixels, while the ink box keeps its fractions.
  // At 2048 units per em the scale is 48/2048: a box starting at 100 units lies at 2.34 pixels, x0
  // is 2, and with left at 6 the ink starts at 6.34. Mapping that exact box keeps a quad of
  // GlyphBox's size from stretching the glyph.
  const float inkLeft = static_cast<float>(left) + g.box.x * scale - static_cast<float>(x0);
  const float inkRight = static_cast<float>(left) + g.box.xMax() * scale - static_cast<float>(x0);
  const float inkTop = static_cast<float>(top) - g.box.yMax() * scale - static_cast<float>(y0);
  const float inkBottom = static_cast<float>(top) - g.box.y * scale - static_cast<float>(y0);
  g.sheetUV = Rect::MinMax(inkLeft / size, 1 - inkBottom / size, inkRight / size, 1 - inkTop / size);
  return g.sheetUV;
}

}  // namespace engine
