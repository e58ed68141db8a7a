#pragma once
// A text label: its string, size, alignment and how it overflows its
// rectangle, measured with the UI font (see TextGenerator for the rules).
#include <string>
#include <vector>

#include "engine/core/EnumTable.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInterfaces.h"

namespace engine {

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

ENGINE_REGISTER_ENUM(TextAnchor, {{"UpperLeft", TextAnchor::UpperLeft},
                                  {"UpperCenter", TextAnchor::UpperCenter},
                                  {"UpperRight", TextAnchor::UpperRight},
                                  {"MiddleLeft", TextAnchor::MiddleLeft},
                                  {"MiddleCenter", TextAnchor::MiddleCenter},
                                  {"MiddleRight", TextAnchor::MiddleRight},
                                  {"LowerLeft", TextAnchor::LowerLeft},
                                  {"LowerCenter", TextAnchor::LowerCenter},
                                  {"LowerRight", TextAnchor::LowerRight}})
ENGINE_REGISTER_ENUM(HorizontalWrapMode, {{"Wrap", HorizontalWrapMode::Wrap}, {"Overflow", HorizontalWrapMode::Overflow}})
ENGINE_REGISTER_ENUM(VerticalWrapMode, {{"Truncate", VerticalWrapMode::Truncate}, {"Overflow", VerticalWrapMode::Overflow}})

struct GlyphQuad;

class Text : public Graphic, public ILayoutElement {
 public:
  const std::string& text() const { return text_; }
  void SetText(std::string text);
  // Sizes are never negative.
  int fontSize() const { return fontSize_; }
  void SetFontSize(int size);
  TextAnchor alignment() const { return alignment_; }
  void SetAlignment(TextAnchor alignment);
  // A multiple of the font's line height; never negative.
  float lineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(float spacing);
  // Whether markup tags (<color=...>, <size=...>, <b>) are read as styling;
  // they take no room when measuring.
  bool richText() const { return richText_; }
  void SetRichText(bool rich);
  HorizontalWrapMode horizontalOverflow() const { return horizontalOverflow_; }
  void SetHorizontalOverflow(HorizontalWrapMode mode);
  VerticalWrapMode verticalOverflow() const { return verticalOverflow_; }
  void SetVerticalOverflow(VerticalWrapMode mode);
  // Draws at the largest size between the two bounds that fits the
  // rectangle (the preferred sizes stay those of the font size).
  bool resizeTextForBestFit() const { return resizeTextForBestFit_; }
  void SetResizeTextForBestFit(bool fit);
  int resizeTextMinSize() const { return resizeTextMinSize_; }
  void SetResizeTextMinSize(int size);
  int resizeTextMaxSize() const { return resizeTextMaxSize_; }
  void SetResizeTextMaxSize(int size);

  // The unwrapped width of the longest line.
  float preferredWidth() const;
  // The height of the lines, wrapped in the rect's width unless the
  // horizontal overflow is Overflow.
  float preferredHeight() const;
  // The size the text is drawn at (the font size, or the best fit).
  int drawnFontSize() const;
  // One quad per visible character, placed in the rect by the alignment, in
  // the rect transform's local units.
  std::vector<GlyphQuad> glyphQuads() const;
  // The font's glyph sheet.
  std::shared_ptr<const Texture> mainTexture() const override;

  float minSize(int) const override { return 0; }
  float preferredSize(int axis) const override { return axis == 0 ? preferredWidth() : preferredHeight(); }
  float flexibleSize(int) const override { return -1; }
  int layoutPriority() const override { return 0; }

 protected:
  // The glyph quads in the text's colour, or a rich-text colour tag's.
  void OnPopulateMesh(VertexHelper& mesh) const override;

 private:
  struct Measure {
    std::string text;
    int fontSize = -1;
    float lineSpacing = 0;
    bool rich = false, wrap = false;
    float width = 0;
    float value = 0;
    bool operator==(const Measure& o) const {
      return text == o.text && fontSize == o.fontSize && lineSpacing == o.lineSpacing && rich == o.rich &&
             wrap == o.wrap && width == o.width;
    }
  };
  void Changed();

  mutable Measure widthCache_, heightCache_;

  std::string text_;
  int fontSize_ = 14;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  float lineSpacing_ = 1;
  bool richText_ = true;
  HorizontalWrapMode horizontalOverflow_ = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow_ = VerticalWrapMode::Truncate;
  bool resizeTextForBestFit_ = false;
  int resizeTextMinSize_ = 10;
  int resizeTextMaxSize_ = 40;
};

}  // namespace engine
