#pragma once
// A sprite from an atlas, drawn whole, nine-sliced, tiled or partly filled.
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced, Tiled, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

  // The sprite by its name inside the atlas (a sprite atlas resource path).
  const std::string& spriteName() const { return spriteName_; }
  void SetSpriteName(std::string name) { spriteName_ = std::move(name); }
  const std::string& atlasName() const { return atlasName_; }
  void SetAtlasName(std::string name) { atlasName_ = std::move(name); }

  Type type() const { return type_; }
  void SetType(Type type) { type_ = type; }
  // The part of a filled image that shows, in [0, 1].
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);
  FillMethod fillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod method) { fillMethod_ = method; }
  // The edge or corner the fill grows from: for horizontal fills 0 is the
  // left, for vertical ones the bottom; radial fills count corners or edges
  // from the bottom (left) clockwise.
  int fillOrigin() const { return fillOrigin_; }
  void SetFillOrigin(int origin) { fillOrigin_ = origin; }
  bool fillClockwise() const { return fillClockwise_; }
  void SetFillClockwise(bool clockwise) { fillClockwise_ = clockwise; }
  // Keeps the sprite's proportions inside the rectangle.
  bool preserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool preserve) { preserveAspect_ = preserve; }

 private:
  std::string spriteName_;
  std::string atlasName_;
  Type type_ = Type::Simple;
  float fillAmount_ = 1;
  FillMethod fillMethod_ = FillMethod::Radial360;
  int fillOrigin_ = 0;
  bool fillClockwise_ = true;
  bool preserveAspect_ = false;
};

}  // namespace engine
