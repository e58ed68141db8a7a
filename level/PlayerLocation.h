#pragma once
// The marker at the screen's edge that points at the hero while the camera
// looks away from it; it fades out when the hero is back in view.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "shell/ChildAccessors.h"

class PlayerLocation : public engine::Behaviour {
  CC_ROOT(PlayerLocation)
  CC_ENGINE_COMPONENT(PlayerLocation, CanvasGroup)
  CC_NODE(bg)

 public:
  // A copy of "UI/Prefabs/PlayerLocation" under parent, running by itself.
  static void Create(engine::Transform* parent);

  void Awake() override;
  void LateUpdate() override;

  engine::Ref<engine::Camera> mMainCamera;
  engine::Ref<engine::Transform> mMainCameraTrans;
  engine::Ref<engine::Camera> mUICamera;
  engine::Ref<engine::RectTransform> mCanvasTrans;
};
