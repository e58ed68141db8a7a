#pragma once
// A bouncing arrow held over a point of the 3D world, in front of the main
// camera. One arrow at most.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/RawImage.h"
#include "shell/ChildAccessors.h"

class ArrowTip : public engine::Behaviour {
  CC_ROOT(ArrowTip)
  CC_NODE(icon)
  CC_ENGINE_COMPONENT(icon, RawImage)

 public:
  // The live arrow; none once it is hidden (it may still be fading).
  static engine::Ref<ArrowTip> sLastArrowTip;

  // Points the live arrow at target + offset, making it under the main
  // camera's first child (or the camera) when there is none, and replays its
  // entrance. Without a main camera there is no arrow.
  static void Show(engine::Transform* target, const engine::Vector3& offset);
  // Fades the live arrow out; nothing without one.
  static void Hide();

  void Display();
  void FadeOut();

  void LateUpdate() override;

  engine::Vector3 offset{0};
  // A destroyed target leaves the arrow where it was last placed.
  engine::Ref<engine::Transform> target;
  engine::Ref<engine::Camera> mainCamera;

 private:
  static const bool kResetRegistered;
};
