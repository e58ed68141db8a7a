#pragma once
// A sprite from an atlas, drawn whole, nine-sliced, tiled or partly filled.
#include <memory>
#include <string>

#include "engine/core/EnumTable.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/Sprite.h"

namespace engine {

class Image : public Graphic, public ILayoutElement {
 public:
  enum class Type { Simple, Sliced, Tiled, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

  // The sprite by its name inside the atlas (a sprite atlas resource path).
  const std::string& spriteName() const { return spriteName_; }
  void SetSpriteName(std::string name);
  const std::string& atlasName() const { return atlasName_; }
  void SetAtlasName(std::string name);
  // The named sprite of the named atlas, looked up on first use after the
  // names change (a miss is logged once and reads none); or the sprite
  // given to SetSprite.
  std::shared_ptr<const Sprite> sprite() const;
  // Takes the sprite and its names; none clears both.
  void SetSprite(std::shared_ptr<const Sprite> sprite);
  // The sprite's texture.
  std::shared_ptr<const Texture> mainTexture() const override;
  // Sizes the rect to the sprite's pixels; nothing without a sprite.
  void SetNativeSize();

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

  // Layout: the sprite's size is preferred.
  float minSize(int) const override { return 0; }
  float preferredSize(int axis) const override;
  float flexibleSize(int) const override { return -1; }
  int layoutPriority() const override { return 0; }

 protected:
  void OnPopulateMesh(VertexHelper& mesh) const override;

 private:
  // The sprite sets the preferred size.
  void SpriteChanged();
  std::string spriteName_;
  std::string atlasName_;
  Type type_ = Type::Simple;
  float fillAmount_ = 1;
  FillMethod fillMethod_ = FillMethod::Radial360;
  int fillOrigin_ = 0;
  bool fillClockwise_ = true;
  bool preserveAspect_ = false;
  mutable std::shared_ptr<const Sprite> sprite_;
  mutable bool spriteResolved_ = true;  // nothing named yet
};

ENGINE_REGISTER_ENUM(Image::Type, {{"Simple", Image::Type::Simple},
                                   {"Sliced", Image::Type::Sliced},
                                   {"Tiled", Image::Type::Tiled},
                                   {"Filled", Image::Type::Filled}})
ENGINE_REGISTER_ENUM(Image::FillMethod, {{"Horizontal", Image::FillMethod::Horizontal},
                                         {"Vertical", Image::FillMethod::Vertical},
                                         {"Radial90", Image::FillMethod::Radial90},
                                         {"Radial180", Image::FillMethod::Radial180},
                                         {"Radial360", Image::FillMethod::Radial360}})

}  // namespace engine
