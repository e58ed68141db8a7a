#include "app/ScriptedTap.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "shell/PopupPanel.h"

bool ScriptedTappable(const engine::GameObject* control) {
  if (!control || !control->activeInHierarchy()) return false;
  // Still popping in: a tap on a shrunken control may miss it.
  if (control->transform()->lossyScale().x < 0.99f) return false;
  PopupPanel* popup = control->GetComponentInParent<PopupPanel>();
  return !popup || popup->opened();
}
