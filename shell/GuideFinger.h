#pragma once
// The tutorial's pointing finger: it sits on the one control the player
// should press next, dims the rest of the screen with a cover and lifts the
// control above that cover, so it stays visible and takes taps. At most one
// finger exists; its callers hide it when the pointed action happens.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"

class GuideFinger final : public engine::Behaviour {
 public:
  static engine::Ref<GuideFinger> sLastGuideFinger;

  // Replaces any finger shown before.
  static void Show(engine::Transform* parent);
  // Removes the finger at once; nothing without one.
  static void Hide();

  void Awake() override;
  void OnDestroy() override;

  engine::Ref<engine::Canvas> mParentCanvas;
  engine::Ref<engine::GraphicRaycaster> mParentGraphicRaycaster;
  engine::Ref<engine::Image> mCover;

 private:
  static const bool kResetRegistered;
};
