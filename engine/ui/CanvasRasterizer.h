#pragma once
// Draws the screen's canvases into an RGBA32 render texture, as the screen
// shows them over the world: the graphics' meshes (Graphic::mesh, mesh
// effects included) with their main textures, on the CPU.
//
// Order: the camera-space and world-space canvases first, then the overlay
// ones; within each, by sorting order, then hierarchy order. A root canvas
// and every nested canvas that overrides sorting is one batch; the other
// nested canvases draw within the batch they are in. Within a batch the
// graphics draw in hierarchy order (a parent before its children).
//
// A graphic draws when it is active and enabled; its vertex colours are
// multiplied by its renderer colour and by the alpha of the canvas groups
// above it (up to one that ignores its parents). A RectMask2D (its rect
// less the padding) and a Mask (its rect; its own graphic is drawn unless
// hidden) clip what lies below them, as their screen bounding boxes; a
// Mask with a graphic also keeps only the pixels its graphic covers with
// some alpha (within the masks above it), drawn or not. A
// camera canvas of the camera whose depth the target holds is hidden where
// the world lies nearer than its plane.
//
// Pixels: the screen (Screen's size) is scaled to the target; a pixel is
// covered when its centre lies in a triangle (left and top edges inside),
// takes the main texture's texel under it (v up; none: white) times the
// interpolated vertex colour, and is blended with straight alpha:
// out = src x a + dst x (1 - a), out alpha = a + dst alpha x (1 - a).
// Quads whose corners stay axis-aligned on the target (images, slices,
// glyphs, shadows) take a path that walks texels along rows. A target of
// 256 x 256 pixels or more is drawn in bands of rows on several threads.
#include "engine/core/Math.h"

namespace engine {

class Camera;
class RenderTexture;

class CanvasRasterizer {
 public:
  // Every active canvas of the loaded scenes (and those kept across loads)
  // over what the target holds. `depthCamera` is the camera whose view the
  // target's depth buffer holds, if any.
  static void Render(RenderTexture& target, const Camera* depthCamera = nullptr);
};

}  // namespace engine
