#include "engine/ui/Font.h"

#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include "engine/core/Log.h"

namespace engine {

struct Font::Info {
  stbtt_fontinfo font;
};

namespace {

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
  std::ifstream in(path, std::ios::binary);
  data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  auto info = std::make_unique<Info>();
  const int offset = data_.empty() ? -1 : stbtt_GetFontOffsetForIndex(data_.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&info->font, data_.data(), offset)) {
    Log::Error("cannot read the font '{}'; text is measured with stand-in metrics", path);
    data_.clear();
    return;
  }
  int ascent = 0, descent = 0, lineGap = 0;
  stbtt_GetFontVMetrics(&info->font, &ascent, &descent, &lineGap);
  ascent_ = static_cast<float>(ascent);
  descent_ = static_cast<float>(descent);
  lineGap_ = static_cast<float>(lineGap);
  const float emScale = stbtt_ScaleForMappingEmToPixels(&info->font, 1);
  unitsPerEm_ = emScale > 0 ? 1 / emScale : 1;
  info_ = std::move(info);
}

Font::~Font() = default;

float Font::Scale(float size) const { return size / unitsPerEm_; }

float Font::ascent(float size) const { return info_ ? ascent_ * Scale(size) : kFallbackAscent * size; }
float Font::descent(float size) const { return info_ ? descent_ * Scale(size) : kFallbackDescent * size; }
float Font::lineHeight(float size) const {
  return info_ ? (ascent_ - descent_ + lineGap_) * Scale(size) : (kFallbackAscent - kFallbackDescent) * size;
}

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

}  // namespace engine
