#pragma once
// CPU drawing into render textures: a fill from a texture, and textured,
// rotated quads blended over what is there. Coordinates are the target's
// pixels, origin at the top left, y down (row 0 is the top row).
//
// Coverage: a pixel is covered when its centre (x + 0.5, y + 0.5) lies in
// the quad; the quad's left and top edges are inside, its right and bottom
// edges outside, so quads that tile an area cover each pixel once.
// Filter: point sampling. A covered pixel takes the source texel under its
// centre once the quad's rotation is undone (u across, v down the source
// image, so an unrotated quad shows the source upright).
//
// Cost: DrawTexture touches the pixels of the quad's bounding box only, and
// of those only the part of each row that the outline of the brush's alpha
// (worked out once for each version of the brush) may reach. A source
// drawn through a mask of its own size is drawn from one texture holding
// both, made once for each pair of versions into a kept texture, so steady
// painting allocates nothing. Blit touches every pixel of the target.
#include "engine/core/Math.h"
#include "engine/core/Rect.h"

namespace engine {

class RenderTexture;
class Texture;

class Graphics {
 public:
  // Replaces every pixel of the target with the source scaled to its size.
  // An R8 side keeps or takes red; an RGBA side made from R8 is an opaque grey.
  static void Blit(const Texture& source, RenderTexture& target);

  // Draws the source tinted by `tint` into the quad, turned by `radians`
  // about the quad's centre (counter-clockwise as the image is seen),
  // source-over: out = src * a + dst * (1 - a), out alpha = a + dst alpha *
  // (1 - a), with a the tinted source's alpha. With a mask, a is the mask's
  // alpha (sampled at the same place) times the tint's alpha instead, which
  // draws the source through the mask's shape. An R8 target blends the
  // tinted source's red. A source or mask over 32767 texels a side draws
  // nothing and logs an error.
  static void DrawTexture(RenderTexture& target, const Rect& quad, float radians, const Texture& source,
                          const Color& tint, const Texture* mask = nullptr);

  // The vector forms a stamp may be painted in, narrowest first. Each gives
  // the same pixels; a stamp takes the widest the machine has, at most the
  // one given here (the widest by default), which lets every form be
  // checked on one machine.
  enum class StampForm { Plain, Avx2, Avx512 };
  static void LimitStampForm(StampForm widest);
};

}  // namespace engine
