/*
 * Checks that UI components can be made from their registered names, that their setters keep
 * values in range, and that a canvas does not hold on to a destroyed camera. The tests use a bare
 * engine of their own instead of the UI fixture: the engine comes first, then its layers, then the
 * objects. Where a call should be refused, a log capture is opened beforehand and the message is
 * checked along with the result.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "support/EngineLayers.h"

namespace engine {
namespace {

TEST(UIComponents, EveryUITypeIsMadeByNameWithItsBases) {
  Log::SetEchoToStderr(false);
  Engine engine;
  testsupport::InstallEngineLayers(engine);
  GameObject* object = GameObject::CreateUI("widget");
  struct Case {
    const char* name;
    const char* base;
  };
  // The components pile up on one object, so the lookup by name must return the one just made and
  // not an earlier one. Outline comes after Shadow because it is a Shadow too.
  for (const Case& c : {Case{"Canvas", "Behaviour"}, Case{"CanvasScaler", "Behaviour"},
                        Case{"GraphicRaycaster", "Behaviour"}, Case{"CanvasGroup", "Behaviour"},
                        Case{"CanvasRenderer", "Component"}, Case{"Image", "Graphic"}, Case{"RawImage", "Graphic"},
                        Case{"Text", "Graphic"}, Case{"Shadow", "BaseMeshEffect"}, Case{"Outline", "Shadow"}}) {
    SCOPED_TRACE(c.name);
    Component* made = object->AddComponent(c.name);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->classInfo()->IsA(c.base));
    EXPECT_EQ(object->GetComponent(c.name), made);
  }
  // Abstract: only its subclasses are made.
  LogCapture log;
  EXPECT_EQ(object->AddComponent("Graphic"), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Graphic"));
  // Authored fields of a base are found through the subclass.
  EXPECT_NE(ClassRegistry::Find("Image")->FindField("raycastTarget"), nullptr);
  EXPECT_NE(ClassRegistry::Find("Image")->FindField("fillAmount"), nullptr);
}

TEST(UIComponents, RangedValuesAreClampedAndBadScaleFactorsRefused) {
  Log::SetEchoToStderr(false);
  Engine engine;
  testsupport::InstallEngineLayers(engine);
  GameObject* object = GameObject::CreateUI("widget");
  auto* image = object->AddComponent<Image>();
  auto* group = object->AddComponent<CanvasGroup>();
  auto* scaler = object->AddComponent<CanvasScaler>();
  auto* text = object->AddComponent<Text>();
  auto* canvas = object->AddComponent<Canvas>();
  struct Case {
    float in, out;
  };
  // NaN compares false with every number, so a clamp made of plain comparisons can let it through;
  // these setters have to turn it into 0.
  for (const Case c : {Case{1.5f, 1}, Case{-0.5f, 0}, Case{0.25f, 0.25f}, Case{std::nanf(""), 0}}) {
    image->SetFillAmount(c.in);
    group->SetAlpha(c.in);
    scaler->SetMatchWidthOrHeight(c.in);
    EXPECT_EQ(image->fillAmount(), c.out);
    EXPECT_EQ(group->alpha(), c.out);
    EXPECT_EQ(scaler->matchWidthOrHeight(), c.out);
  }
  text->SetFontSize(-3);
  EXPECT_EQ(text->fontSize(), 0);
  LogCapture log;
  canvas->SetScaleFactor(2);
  // A bad scale factor is refused, not clamped: the 2 set before it stays, and 0 and NaN log one
  // warning each.
  canvas->SetScaleFactor(0);
  canvas->SetScaleFactor(std::nanf(""));
  EXPECT_EQ(canvas->scaleFactor(), 2.0f);
  EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}

TEST(UIComponents, ACanvasWorldCameraReadsNoneOnceTheCameraIsGone) {
  Engine engine;
  testsupport::InstallEngineLayers(engine);
  auto* canvas = GameObject::CreateUI("canvas")->AddComponent<Canvas>();
  GameObject* cameraObject = GameObject::Create("camera");
  auto* camera = cameraObject->AddComponent<Camera>();
  canvas->SetWorldCamera(camera);
  EXPECT_EQ(canvas->worldCamera(), camera);
  // The camera goes with its object at once, and the canvas must then read null instead of a
  // dangling pointer.
  DestroyImmediate(cameraObject);
  EXPECT_EQ(canvas->worldCamera(), nullptr);
}

}  // namespace
}  // namespace engine
