/*
 * Builds the scene that the UI tests share and places objects in it. SetUp installs the scripted
 * native side first, then creates the application object, then the canvas on which MakeUI puts
 * objects that name no parent. Tests aim their presses at the points CentreOf returns.
 */
#include "UIKitFixture.h"

#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "shell/GameApplication.h"

void UIKitFixture::SetUp() {
  EngineTest::SetUp();
  // The application object (with its sound player and the sound table's
  // resolvers) over a scripted native side, without the splash and scene change.
  native_ = testsupport::FakeNative::Install();
  // The answer has to be in place before GameApplication::Instance() runs, since creating the
  // application may already ask for the activity.
  native_->Answer("com.tovgame.UBridge", "GetAppActivity", engine::JavaObjectRef{"activity"});
  GameApplication::StartupScene = "";
  GameApplication::Instance();
  canvas_ = engine::GameObject::CreateUI("Canvas");
  canvas_->AddComponent<engine::Canvas>();
  canvas_->AddComponent<engine::GraphicRaycaster>();
  Frames(1);
}

engine::GameObject* UIKitFixture::MakeUI(const std::string& name, engine::GameObject* parent, engine::Vector2 centre,
                                         engine::Vector2 size) {
  engine::GameObject* object = engine::GameObject::CreateUI(name);
  engine::RectTransform* rt = object->rectTransform();
  rt->SetParent((parent ? parent : canvas_.Get())->transform(), false);
  // Set after parenting, so the position and size count from the chosen parent.
  rt->SetAnchoredPosition(centre);
  rt->SetSizeDelta(size);
  return object;
}

engine::Image* UIKitFixture::MakeImage(const std::string& name, engine::GameObject* parent, engine::Vector2 centre,
                                       engine::Vector2 size) {
  return MakeUI(name, parent, centre, size)->AddComponent<engine::Image>();
}

engine::Vector2 UIKitFixture::CentreOf(const engine::GameObject* object) {
  return engine::RectTransformUtility::ScreenCenter(object->rectTransform());
}
