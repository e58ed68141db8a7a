#pragma once
// The developer tool that switches off a scene object by its name, opened
// from the developer panel; it stays until its scene is reloaded. It looks
// only at the loaded scenes' own objects: switching off one that survives
// scene loads (the application object, the promotion client) would outlive
// the reload that is the tool's only undo.
#include "engine/core/Behaviour.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "shell/ChildAccessors.h"

class CheatingNodeDebugger : public engine::Behaviour {
  CC_ROOT(CheatingNodeDebugger)
  CC_NODE(hide)
  CC_ENGINE_COMPONENT(hide, Image)
  CC_ENGINE_COMPONENT(hide, Button)
  CC_NODE(Text)
  CC_ENGINE_COMPONENT(Text, Text)
  CC_NODE(InputField)
  CC_ENGINE_COMPONENT(InputField, Image)
  CC_ENGINE_COMPONENT(InputField, InputField)
  CC_NODE(Placeholder)
  CC_ENGINE_COMPONENT(Placeholder, Text)

 public:
  // One more tool under the root canvas on every call; nothing (logged)
  // without a root canvas.
  static void Create();

  // The active object of the typed name, as typed, is deactivated.
  void OnClickHide();

  void Awake() override;
};
