#pragma once
// A text label: its string, size, alignment and how it overflows its
// rectangle.
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

class Text : public Graphic {
 public:
  const std::string& text() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  // Sizes are never negative.
  int fontSize() const { return fontSize_; }
  void SetFontSize(int size);
  TextAnchor alignment() const { return alignment_; }
  void SetAlignment(TextAnchor alignment) { alignment_ = alignment; }
  // A multiple of the font's line height.
  float lineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(float spacing) { lineSpacing_ = spacing; }
  // Whether markup tags (<color=...>, <b>) are read as styling.
  bool richText() const { return richText_; }
  void SetRichText(bool rich) { richText_ = rich; }
  HorizontalWrapMode horizontalOverflow() const { return horizontalOverflow_; }
  void SetHorizontalOverflow(HorizontalWrapMode mode) { horizontalOverflow_ = mode; }
  VerticalWrapMode verticalOverflow() const { return verticalOverflow_; }
  void SetVerticalOverflow(VerticalWrapMode mode) { verticalOverflow_ = mode; }
  // Picks the largest size between the two bounds that fits the rectangle.
  bool resizeTextForBestFit() const { return resizeTextForBestFit_; }
  void SetResizeTextForBestFit(bool fit) { resizeTextForBestFit_ = fit; }
  int resizeTextMinSize() const { return resizeTextMinSize_; }
  void SetResizeTextMinSize(int size);
  int resizeTextMaxSize() const { return resizeTextMaxSize_; }
  void SetResizeTextMaxSize(int size);

 private:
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
