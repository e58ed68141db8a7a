// Authored UI fields read from templates: enums by name, colours, vectors,
// rectangles, a camera reference and a material path.
#include <gtest/gtest.h>

#include "UIFixture.h"
#include "engine/assets/Instantiate.h"
#include "engine/render/Material.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

using UIFieldsTest = UIFixture;

TEST_F(UIFieldsTest, EveryUIFieldKindIsReadFromATemplate) {
  WriteResource("UI/Materials/gray.mat", R"({"shader": "UI/Grayscale", "floats": {"_GrayAmount": 1}})");
  WriteResource("Screen.json", R"({
    "rect": true,
    "components": [
      {"type": "Canvas", "fields": {"renderMode": "ScreenSpaceCamera", "worldCamera": {"ref": "Eye", "type": "Camera"},
                                    "planeDistance": 10}},
      {"type": "CanvasScaler", "fields": {"referenceResolution": [720, 1280], "matchWidthOrHeight": 1}}],
    "children": [
      {"name": "Eye", "components": [{"type": "Camera"}]},
      {"name": "Icon", "rect": true, "components": [{"type": "Image", "fields": {
          "color": "#FF000080", "type": "Filled", "fillMethod": "Vertical", "material": "UI/Materials/gray"}}]},
      {"name": "Photo", "rect": true, "components": [{"type": "RawImage", "fields": {
          "uvRect": {"x": 0.25, "y": 0.5, "width": 0.5, "height": 0.25}}}]},
      {"name": "Label", "rect": true, "components": [
          {"type": "Text", "fields": {"alignment": "MiddleCenter", "horizontalOverflow": "Overflow",
                                      "verticalOverflow": "Overflow"}},
          {"type": "Shadow", "fields": {"effectColor": [0, 0, 1, 1], "effectDistance": [2, -3]}}]}]
  })");
  GameObject* root = Instantiate("Screen");
  ASSERT_TRUE(root);
  auto* canvas = root->GetComponent<Canvas>();
  EXPECT_EQ(canvas->renderMode(), RenderMode::ScreenSpaceCamera);
  EXPECT_EQ(canvas->worldCamera(), root->transform()->Find("Eye")->gameObject()->GetComponent<Camera>());
  EXPECT_EQ(canvas->planeDistance(), 10);
  EXPECT_EQ(root->GetComponent<CanvasScaler>()->referenceResolution(), Vector2(720, 1280));

  auto* image = root->transform()->Find("Icon")->gameObject()->GetComponent<Image>();
  EXPECT_EQ(image->color(), Color(1, 0, 0, 128 / 255.0f));
  EXPECT_EQ(image->type(), Image::Type::Filled);
  EXPECT_EQ(image->fillMethod(), Image::FillMethod::Vertical);
  ASSERT_TRUE(image->material());
  EXPECT_EQ(image->material()->shader(), "UI/Grayscale");

  auto* photo = root->transform()->Find("Photo")->gameObject()->GetComponent<RawImage>();
  EXPECT_EQ(photo->uvRect(), (Rect{0.25f, 0.5f, 0.5f, 0.25f}));

  GameObject* label = root->transform()->Find("Label")->gameObject();
  auto* text = label->GetComponent<Text>();
  EXPECT_EQ(text->alignment(), TextAnchor::MiddleCenter);
  EXPECT_EQ(text->horizontalOverflow(), HorizontalWrapMode::Overflow);
  EXPECT_EQ(text->verticalOverflow(), VerticalWrapMode::Overflow);
  auto* shadow = label->GetComponent<Shadow>();
  EXPECT_EQ(shadow->effectColor(), Color(0, 0, 1, 1));
  EXPECT_EQ(shadow->effectDistance(), Vector2(2, -3));
  EXPECT_EQ(Errors(), 0);
}

TEST_F(UIFieldsTest, AnUnknownEnumNameIsAnErrorAndKeepsTheDefault) {
  WriteResource("Label.json", R"({"rect": true, "components": [{"type": "Text", "fields": {"alignment": "Middle"}}]})");
  GameObject* root = Instantiate("Label");
  ASSERT_TRUE(root);
  EXPECT_EQ(root->GetComponent<Text>()->alignment(), TextAnchor::UpperLeft);
  EXPECT_TRUE(log_->Contains(LogLevel::Error, "MiddleCenter"));
}

}  // namespace
}  // namespace engine
