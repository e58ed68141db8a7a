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
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {
namespace {

using UIFieldsTest = UIFixture;

// Writes a material and a screen template as resources, instantiates the screen and reads the
// fields back through the components' typed getters. The resources have to be written before
// Instantiate looks them up.
TEST_F(UIFieldsTest, EveryUIFieldKindIsReadFromATemplate) {
  WriteResource("UI/Materials/gray.mat", R"({"shader": "UI/Grayscale", "floats": {"_GrayAmount": 1}})");
  // The canvas refers to Eye before the children list that holds it, so the reference can only be
  // settled once the child has been made. The image names its material by path without the .mat
  // ending. Colours come in two forms, a hex string for the icon and an array of numbers for the
  // shadow.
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
  // Templates are named without their .json ending.
  GameObject* root = Instantiate("Screen");
  ASSERT_TRUE(root);
  auto* canvas = root->GetComponent<Canvas>();
  EXPECT_EQ(canvas->renderMode(), RenderMode::ScreenSpaceCamera);
  EXPECT_EQ(canvas->worldCamera(), root->transform()->Find("Eye")->gameObject()->GetComponent<Camera>());
  EXPECT_EQ(canvas->planeDistance(), 10);
  EXPECT_EQ(root->GetComponent<CanvasScaler>()->referenceResolution(), Vector2(720, 1280));

  auto* image = root->transform()->Find("Icon")->gameObject()->GetComponent<Image>();
  // The last two hex digits are the alpha: 80 is 128, so 128 / 255.
  EXPECT_EQ(image->color(), Color(1, 0, 0, 128 / 255.0f));
  EXPECT_EQ(image->type(), Image::Type::Filled);
  EXPECT_EQ(image->fillMethod(), Image::FillMethod::Vertical);
  // Stops the test here if the path did not lead to a material, as the next line reads through it.
  ASSERT_TRUE(image->material());
  EXPECT_EQ(image->material()->shader(), "UI/Grayscale");

  auto* photo = root->transform()->Find("Photo")->gameObject()->GetComponent<RawImage>();
  EXPECT_EQ(photo->uvRect(), (Rect{0.25f, 0.5f, 0.5f, 0.25f}));
  // The UV rectangle has to reach the mesh as well as the getter: 0.25 + 0.5 across and 0.5 + 0.25
  // up both give 0.75.
  EXPECT_EQ(photo->mesh().GetUIVertex(2).uv0, Vector2(0.75f, 0.75f));  // the top right corner

  GameObject* label = root->transform()->Find("Label")->gameObject();
  auto* text = label->GetComponent<Text>();
  EXPECT_EQ(text->alignment(), TextAnchor::MiddleCenter);
  EXPECT_EQ(text->horizontalOverflow(), HorizontalWrapMode::Overflow);
  EXPECT_EQ(text->verticalOverflow(), VerticalWrapMode::Overflow);
  auto* shadow = label->GetComponent<Shadow>();
  EXPECT_EQ(shadow->effectColor(), Color(0, 0, 1, 1));
  EXPECT_EQ(shadow->effectDistance(), Vector2(2, -3));
  // Also covers fields that are not read back above, such as matchWidthOrHeight, if reading them
  // logs an error.
  EXPECT_EQ(Errors(), 0);
}

// Builds one panel with a scroll view, a grid, a slider, a toggle and an input field, and checks
// that references between objects resolve and that the settings take effect on the parts they
// point to.
TEST_F(UIFieldsTest, WidgetsTakeTheirPartsAndSettingsFromATemplate) {
  // References are paths from the template's root, even when the target is below the object that
  // holds the field: the scroll view says ScrollView/Viewport, not Viewport. The toggle's graphic
  // also names a component type, while the input field's textComponent gives only a path and must
  // still find the Text there.
  WriteResource("Panel.json", R"({
    "rect": true,
    "components": [{"type": "Canvas"}],
    "children": [
      {"name": "ScrollView", "rect": true, "components": [
          {"type": "ScrollRect", "fields": {"content": {"ref": "ScrollView/Viewport/Content"},
                                            "viewport": {"ref": "ScrollView/Viewport"}, "horizontal": false,
                                            "movementType": "Clamped", "decelerationRate": 0.5}}],
       "children": [{"name": "Viewport", "rect": true, "children": [
          {"name": "Content", "rect": true, "components": [
              {"type": "VerticalLayoutGroup", "fields": {"padding": {"left": 4, "top": 8}, "spacing": 6,
                                                         "childAlignment": "UpperCenter"}}]}]}]},
      {"name": "Grid", "rect": true, "components": [
          {"type": "GridLayoutGroup", "fields": {"cellSize": [64, 48], "constraint": "FixedRowCount",
                                                 "constraintCount": 2, "startAxis": "Vertical"}}]},
      {"name": "Volume", "rect": true, "components": [
          {"type": "Slider", "fields": {"minValue": 0, "maxValue": 10, "value": 4, "direction": "BottomToTop",
                                        "fillRect": {"ref": "Volume/Fill"}}}],
       "children": [{"name": "Fill", "rect": true}]},
      {"name": "Mute", "rect": true, "components": [
          {"type": "Image"},
          {"type": "Toggle", "fields": {"isOn": false, "graphic": {"ref": "Mute/Check", "type": "Image"},
                                        "colors": {"pressedColor": "#808080", "fadeDuration": 0.25}}}],
       "children": [{"name": "Check", "rect": true, "components": [{"type": "Image"}]}]},
      {"name": "Name", "rect": true, "components": [
          {"type": "InputField", "fields": {"characterLimit": 12, "contentType": "Alphanumeric",
                                            "textComponent": {"ref": "Name/Label"}}}],
       "children": [{"name": "Label", "rect": true, "components": [{"type": "Text"}]}]}]
  })");
  GameObject* root = Instantiate("Panel");
  ASSERT_TRUE(root);
  // The result of Find is used unchecked, so a path passed here has to exist in the template
  // above.
  auto find = [root](const char* path) { return root->transform()->Find(path)->gameObject(); };
  auto* scroll = find("ScrollView")->GetComponent<ScrollRect>();
  EXPECT_EQ(scroll->content(), find("ScrollView/Viewport/Content")->rectTransform());
  EXPECT_EQ(scroll->viewport(), find("ScrollView/Viewport")->rectTransform());
  EXPECT_FALSE(scroll->horizontal());
  EXPECT_EQ(scroll->movementType(), ScrollRect::MovementType::Clamped);
  EXPECT_EQ(scroll->decelerationRate(), 0.5f);
  auto* column = find("ScrollView/Viewport/Content")->GetComponent<VerticalLayoutGroup>();
  // The order is left, right, top, bottom, so the 8 for the top comes third. The sides the
  // template leaves out stay 0.
  EXPECT_EQ(column->padding(), (RectOffset{4, 0, 8, 0}));
  EXPECT_EQ(column->spacing(), 6);
  EXPECT_EQ(column->childAlignment(), TextAnchor::UpperCenter);
  auto* grid = find("Grid")->GetComponent<GridLayoutGroup>();
  EXPECT_EQ(grid->cellSize(), Vector2(64, 48));
  EXPECT_EQ(grid->constraint(), GridLayoutGroup::Constraint::FixedRowCount);
  EXPECT_EQ(grid->startAxis(), GridLayoutGroup::Axis::Vertical);
  auto* slider = find("Volume")->GetComponent<Slider>();
  EXPECT_EQ(slider->value(), 4);
  EXPECT_EQ(slider->direction(), Slider::Direction::BottomToTop);
  // The slider drives the fill through its anchor: (4 - 0) / (10 - 0) = 0.4, on the y axis because
  // the direction is BottomToTop. The test runs no frame of its own first.
  EXPECT_FLOAT_EQ(find("Volume/Fill")->rectTransform()->anchorMax().y, 0.4f);
  auto* toggle = find("Mute")->GetComponent<Toggle>();
  EXPECT_FALSE(toggle->isOn());
  EXPECT_EQ(toggle->graphic(), find("Mute/Check")->GetComponent<Image>());
  // The template never sets targetGraphic; the toggle takes the Image on its own object, which is
  // a different one from the check mark in graphic.
  EXPECT_EQ(toggle->targetGraphic(), find("Mute")->GetComponent<Image>());
  EXPECT_EQ(toggle->colors().fadeDuration, 0.25f);
  // Hex 80 is 128, and a colour written without alpha digits is opaque.
  EXPECT_EQ(toggle->colors().pressedColor, Color(128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1));
  // A toggle that is off hides its check mark through the renderer's alpha; the object itself is
  // still there to be found.
  EXPECT_EQ(toggle->graphic()->rendererColor().a, 0);
  auto* field = find("Name")->GetComponent<InputField>();
  EXPECT_EQ(field->characterLimit(), 12);
  EXPECT_EQ(field->textComponent(), find("Name/Label")->GetComponent<Text>());
  // The alphanumeric content type drops the hyphen and the space, which leaves four characters.
  // That is well below the limit of 12, so only the content type is at work here. The filtered
  // text must also reach the Text component the reference led to.
  field->SetText("ab-c d");
  EXPECT_EQ(field->textComponent()->text(), "abcd");
  EXPECT_EQ(Errors(), 0);
}

// One bad field must not cost the whole object: the label is still made, the field keeps its
// default, and the mistake shows up in the log.
TEST_F(UIFieldsTest, AnUnknownEnumNameIsAnErrorAndKeepsTheDefault) {
  // Middle is only part of a valid name, so this also checks that names are matched whole.
  WriteResource("Label.json", R"({"rect": true, "components": [{"type": "Text", "fields": {"alignment": "Middle"}}]})");
  GameObject* root = Instantiate("Label");
  ASSERT_TRUE(root);
  EXPECT_EQ(root->GetComponent<Text>()->alignment(), TextAnchor::UpperLeft);
  // The template contains only Middle, so finding MiddleCenter in the log means the error lists
  // names that would have been accepted and does not just repeat the bad one.
  EXPECT_TRUE(log_->Contains(LogLevel::Error, "MiddleCenter"));
}

}  // namespace
}  // namespace engine
