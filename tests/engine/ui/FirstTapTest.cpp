/*
 * Checks that a tap made right after a scene load is delivered only once the new objects have had
 * their Start. A builder makes a canvas with one button when the load is carried out at the end of
 * a frame; the tap is queued before the next frame, which must run Start first and the pointer
 * event after it.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "support/EngineTest.h"

namespace {
using engine::GameObject;

// A screen whose handler needs its Start to have run before it can serve a tap.
class StartedTarget : public engine::Behaviour, public engine::IPointerDownHandler {
 public:
  void Start() override { started = true; }
  // Notes whether Start had run at the moment of the tap. Reading the started flag after the frame
  // would not show the order, since it is true by then either way.
  void OnPointerDown(engine::PointerEventData&) override { tappedWhileStarted = started; ++taps; }
  bool started = false;
  bool tappedWhileStarted = false;
  int taps = 0;
};

class FirstTap : public testsupport::EngineTest {};

TEST_F(FirstTap, ATapInTheFirstFrameAfterASceneLoadReachesAStartedScene) {
  engine::SceneManager::SetBuilder([](const std::string&) {
    GameObject* canvas = GameObject::CreateUI("Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::GraphicRaycaster>();
    GameObject* button = GameObject::CreateUI("button");
    button->transform()->SetParent(canvas->transform(), false);
    button->rectTransform()->SetSizeDelta({300, 300});
    button->AddComponent<engine::Image>();
    button->AddComponent<StartedTarget>();
    return true;
  });
  engine::SceneManager::LoadScene("Menu");
  Frames(1);  // the scene is made at the end of this frame
  GameObject* button = GameObject::Find("button");
  ASSERT_NE(button, nullptr);
  auto* target = button->GetComponent<StartedTarget>();
  EXPECT_FALSE(target->started);
  engine::Input::Tap(engine::RectTransformUtility::ScreenCenter(button->rectTransform()));
  Frames(1);
  EXPECT_EQ(target->taps, 1);
  EXPECT_TRUE(target->tappedWhileStarted);
}

}  // namespace
