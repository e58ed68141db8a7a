// Sprite atlases and textures as resources, images that show their sprites,
// and UI materials.
#include <gtest/gtest.h>

#include "UIFixture.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteAtlas.h"

namespace engine {
namespace {

// Tests write resource files with their extension and load them back by the path without it; the
// requested type selects the kind of file.
class AtlasTest : public UIFixture {
 protected:
  // A 64 x 32 sheet: left half red, right half blue.
  void WriteSheet(const std::string& path) const {
    Texture sheet(64, 32);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 64; ++x) sheet.SetPixel(x, y, x < 32 ? Color(1, 0, 0, 1) : Color(0, 0, 1, 1));
    // Goes through real PNG bytes so that loading has to decode them. The string is built from a
    // range because the data may contain zero bytes, which would cut a C string short.
    const std::vector<uint8_t> png = sheet.EncodePng();
    WriteResource(path + ".png", std::string(png.begin(), png.end()));
  }
};

TEST_F(AtlasTest, TexturesRoundTripThroughPngAndRefuseWhatIsNotAnImage) {
  WriteSheet("UI/sheet");
  auto texture = Resources::Load<Texture>("UI/sheet");
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->width(), 64);
  EXPECT_EQ(texture->height(), 32);
  EXPECT_EQ(texture->GetPixel(0, 0), Color(1, 0, 0, 1));
  EXPECT_EQ(texture->GetPixel(63, 31), Color(0, 0, 1, 1));
  // x = 64 is one past the last column; it reads as clear instead of failing or wrapping round.
  EXPECT_EQ(texture->GetPixel(64, 0), Color(0));
  WriteResource("UI/broken.png", "not a png at all");
  // A file that cannot be decoded gives a null result and an error that names the path.
  EXPECT_FALSE(Resources::Load<Texture>("UI/broken"));
  EXPECT_TRUE(log_->Contains(LogLevel::Error, "UI/broken"));
}

TEST_F(AtlasTest, ImagesFindTheirSpriteByAtlasAndNameAndTakeItsSize) {
  WriteSheet("UI/game_sheet");
  // Two good entries and two to refuse: "outside" spans x 48 to 80 on a sheet 64 wide, and the
  // last has no name. Each refusal is one error, and the rest of the atlas still loads.
  WriteResource("UI/game.atlas", R"({"texture": "UI/game_sheet", "sprites": [
      {"name": "red", "rect": [0, 0, 32, 32]},
      {"name": "blue_bar", "rect": [32, 8, 32, 16], "border": [4, 4, 4, 4]},
      {"name": "outside", "rect": [48, 0, 32, 32]},
      {"rect": [0, 0, 1, 1]}]})");
  auto atlas = Resources::Load<SpriteAtlas>("UI/game");
  ASSERT_TRUE(atlas);
  // The broken entries are logged and skipped.
  EXPECT_EQ(atlas->SpriteNames(), (std::vector<std::string>{"red", "blue_bar"}));
  EXPECT_EQ(Errors(), 2);
  // Atlas and texture share a path stem without colliding.
  EXPECT_TRUE(Resources::Load<Texture>("UI/game_sheet"));

  Image* image = MakeImage("icon", MakeCanvas(), {0, 0}, {10, 10});
  // The sprite is found from the two names together, so both are set before it is read.
  image->SetAtlasName("UI/game");
  image->SetSpriteName("blue_bar");
  ASSERT_TRUE(image->sprite());
  EXPECT_EQ(image->sprite()->border, Vector4(4, 4, 4, 4));
  EXPECT_EQ(image->sprite()->texture, atlas->texture());
  image->SetNativeSize();
  EXPECT_EQ(image->rectTransform()->rect().size(), Vector2(32, 16));
  // The mesh samples the sprite's part of the sheet.
  EXPECT_EQ(image->mesh().GetUIVertex(0).uv0, Vector2(0.5f, 0.25f));
  // The rect covers x 32 to 64 of 64 and y 8 to 24 of 32, which gives u 0.5 to 1 and v 0.25 to
  // 0.75. It sits in the middle of the sheet's height, so v is the same whichever edge rows are
  // counted from.
  EXPECT_EQ(image->mesh().GetUIVertex(2).uv0, Vector2(1, 0.75f));

  image->SetSpriteName("green");
  EXPECT_FALSE(image->sprite());
  // Asked twice on purpose: a failed lookup is remembered, so the missing name is warned about
  // once and not at each read.
  EXPECT_FALSE(image->sprite());
  EXPECT_EQ(log_->Count(LogLevel::Warning), 1);
  image->SetNativeSize();  // without a sprite, nothing changes
  EXPECT_EQ(image->rectTransform()->rect().size(), Vector2(32, 16));
  // A sprite set directly brings its own name along, while the atlas name stays as it was.
  image->SetSprite(atlas->GetSprite("red"));
  EXPECT_EQ(image->spriteName(), "red");
  EXPECT_EQ(image->atlasName(), "UI/game");
}

TEST_F(AtlasTest, AnAtlasWithoutItsTextureStillNamesItsSprites) {
  // A pivot past a float's range is no pivot: that sprite is skipped.
  WriteResource("UI/lost.atlas", R"({"texture": "UI/nowhere", "sprites": [{"name": "a", "rect": [0, 0, 8, 8]},
      {"name": "far", "rect": [0, 0, 8, 8], "pivot": [1e300, 0]}]})");
  // Valid JSON, but an array where an atlas needs an object, so the load fails as a whole.
  WriteResource("UI/garbage.atlas", R"(["not", "an", "atlas"])");
  auto atlas = Resources::Load<SpriteAtlas>("UI/lost");
  ASSERT_TRUE(atlas);
  EXPECT_TRUE(atlas->GetSprite("a"));
  // A missing texture does not sink the atlas: the sprite exists and only its texture is null.
  EXPECT_FALSE(atlas->GetSprite("a")->texture);
  EXPECT_FALSE(atlas->GetSprite("far"));
  EXPECT_FALSE(Resources::Load<SpriteAtlas>("UI/garbage"));
  // One error each for the missing texture, the refused pivot and the garbage file.
  EXPECT_EQ(Errors(), 3);
}

TEST_F(AtlasTest, MaterialsCarryShaderColoursFloatsTexturesAndKeywords) {
  WriteSheet("UI/Materials/mask");
  WriteResource("UI/Materials/glow.mat", R"({"shader": "UI/Glow", "colors": {"_Tint": "#00FF00", "_Rim": [1, 0, 0]},
      "floats": {"_Power": 2.5}, "textures": {"_Mask": "UI/Materials/mask"}, "keywords": ["GLOW_ON"]})");
  // "green" is not a colour in either accepted form, hex string or number list, and one bad
  // property refuses the whole material.
  WriteResource("UI/Materials/bad.mat", R"({"shader": "UI/Glow", "colors": {"_Tint": "green"}})");
  // 1e300 is a valid double but far past a float's largest value, about 3.4e38.
  WriteResource("UI/Materials/huge.mat", R"({"shader": "UI/Glow", "floats": {"_Power": 1e300}})");
  auto glow = Resources::Load<Material>("UI/Materials/glow");
  ASSERT_TRUE(glow);
  EXPECT_EQ(glow->shader(), "UI/Glow");
  // Neither colour in the file gives an alpha; both come out opaque.
  EXPECT_EQ(glow->GetColor("_Tint"), Color(0, 1, 0, 1));
  EXPECT_EQ(glow->GetColor("_Rim"), Color(1, 0, 0, 1));
  EXPECT_EQ(glow->GetFloat("_Power"), 2.5f);
  // Compares pointers: the material must hold the same texture object that a separate load
  // returns.
  EXPECT_EQ(glow->GetTexture("_Mask"), Resources::Load<Texture>("UI/Materials/mask"));
  EXPECT_TRUE(glow->IsKeywordEnabled("GLOW_ON"));
  EXPECT_FALSE(glow->HasProperty("_Missing"));
  EXPECT_FALSE(Resources::Load<Material>("UI/Materials/bad"));
  EXPECT_TRUE(log_->Contains(LogLevel::Error, "_Tint"));
  EXPECT_FALSE(Resources::Load<Material>("UI/Materials/huge"));
  EXPECT_TRUE(log_->Contains(LogLevel::Error, "float '_Power' is not a finite number"));
  // A copy changes apart from the shared one.
  auto own = std::make_shared<Material>(*glow);
  own->SetFloat("_Power", 1);
  EXPECT_EQ(glow->GetFloat("_Power"), 2.5f);
}

// Writes no files of its own, unlike the tests above; the materials have to be there already.
class RepositoryMaterialsTest : public testsupport::EngineTest {};

TEST_F(RepositoryMaterialsTest, TheFiveUIMaterialsLoad) {
  for (const char* name : {"gray", "hue", "highlight", "solid", "fluxay"}) {
    SCOPED_TRACE(name);
    auto material = Resources::Load<Material>(std::string("UI/Materials/") + name);
    ASSERT_TRUE(material);
    EXPECT_FALSE(material->shader().empty());
  }
  EXPECT_TRUE(Resources::Load<Material>("UI/Materials/fluxay")->GetTexture("_FlowTex"));
  // A material can load and still have logged a problem, so the error count is checked as well.
  EXPECT_EQ(log_->Count(engine::LogLevel::Error), 0);
}

}  // namespace
}  // namespace engine
