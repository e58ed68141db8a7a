#pragma once
// A scrollable text box with one confirm button, for long texts (user
// agreement, privacy policy); the button closes it.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "shell/ChildAccessors.h"
#include "shell/CustomButton.h"

class MessageBox : public engine::Behaviour {
  CC_ROOT(MessageBox)
  CC_NODE(bg)
  CC_NODE(frame)
  CC_NODE(confirm)
  CC_COMPONENT(confirm, CustomButton)
  CC_NODE(ScrollView)
  CC_ENGINE_COMPONENT(ScrollView, ScrollRect)
  CC_NODE(Viewport)
  CC_NODE(Content)
  CC_NODE(Text)
  CC_ENGINE_COMPONENT(Text, Text)

 public:
  // Under the root canvas, as its last child; none (logged) without one.
  static MessageBox* Create(const std::string& description);

  // The body, with the scrolled area fitted to it.
  void SetContent(const std::string& description);

  void Awake() override;
};
