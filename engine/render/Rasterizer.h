#pragma once
// A small CPU rasterizer: what a camera sees, drawn into an RGBA32 render
// texture, so that a test or a person can look at a level. A target of
// 256 x 256 pixels or more is drawn by several threads, each taking blocks
// of rows in turn (a pixel is drawn by one thread, meeting the triangles in
// their order, so the picture does not depend on the threads), eight
// pixels at a time where the processor has AVX2.
//
// Drawn: every enabled mesh renderer (with a mesh filter's mesh) and skinned
// mesh renderer (in its bones' current pose) on an active object whose
// layer the camera's culling mask holds, with its first material. Triangles
// are clipped at the near plane, depth-tested per pixel (camera-space depth,
// in the target's depth buffer or a scratch one) and drawn from both sides;
// a pixel is drawn when its centre lies in the triangle.
//
// Shading, per pixel, with point-sampled, repeating textures (v up):
//   base = "_Color" x "_MainTex"(uv) x "_DecalTex"(uv) x "_AppendTex"(uv2)
//          (absent textures count as white; a mesh without uv2 uses uv)
//   lit  = base x (ambient + light colour x intensity x max(0, n . l))
// under the first enabled Light (ambient alone without one), then fog as
// the render settings say, by camera-space depth. Output alpha is 1. Where
// nothing is drawn the target shows the skybox's "_Tint" colour, or the
// camera's background colour without a skybox.
namespace engine {

class Camera;

class Rasterizer {
 public:
  // Draws into the camera's viewport on its target texture (the camera's
  // rect of the texture's size); the rest of the texture is left as it was.
  // Nothing without a target texture or on an R8 one.
  static void Render(const Camera& camera);
};

}  // namespace engine
