#include "app/ScriptedTap.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransformUtility.h"
#include "shell/PopupPanel.h"

bool ScriptedTappable(const engine::GameObject* control) {
  if (!control || !control->activeInHierarchy()) return false;
  // Still popping in: a tap on a shrunken control may miss it.
  if (control->transform()->lossyScale().x < 0.99f) return false;
  PopupPanel* popup = control->GetComponentInParent<PopupPanel>();
  if (popup && !popup->opened()) return false;
  return !ScriptedCover(control);
}

engine::GameObject* ScriptedCover(const engine::GameObject* control) {
  if (!control || !control->rectTransform()) return nullptr;
  // The layout as the tap will find it.
  engine::CanvasUpdateRegistry::Current().Update();
  engine::GameObject* top =
      engine::EventSystem::current().ObjectAt(engine::RectTransformUtility::ScreenCenter(control->rectTransform()));
  return top && !top->transform()->IsChildOf(control->transform()) ? top : nullptr;
}
