#pragma once
// A texture drawn as it is (or the part of it under the UV rectangle), with
// no sprite or atlas.
#include <memory>
#include <string>

#include "engine/core/Rect.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Texture;

class RawImage : public Graphic {
 public:
  // The texture by resource path (or a render texture's name).
  const std::string& textureName() const { return textureName_; }
  void SetTextureName(std::string name) { textureName_ = std::move(name); }
  // A texture made at run time (decoded from a file, a video's target),
  // shown instead of the named one while set.
  const std::shared_ptr<const Texture>& texture() const { return texture_; }
  void SetTexture(std::shared_ptr<const Texture> texture) { texture_ = std::move(texture); }
  // The texture set, else the named one.
  std::shared_ptr<const Texture> mainTexture() const override;
  // The part of the texture shown, in texture coordinates.
  const Rect& uvRect() const { return uvRect_; }
  void SetUVRect(const Rect& rect);

 protected:
  // The rect, mapped onto the UV rectangle.
  void OnPopulateMesh(VertexHelper& mesh) const override;

 private:
  std::string textureName_;
  std::shared_ptr<const Texture> texture_;
  Rect uvRect_{0, 0, 1, 1};
};

}  // namespace engine
