#pragma once
// The first-run privacy consent box: agreeing is stored for good and goes on
// with start-up; disagreeing quits the application.
#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "shell/ChildAccessors.h"
#include "shell/CustomButton.h"

class MessageAgree : public engine::Behaviour {
  CC_ROOT(MessageAgree)
  CC_NODE(bg)
  CC_NODE(frame)
  CC_NODE(ScrollView)
  CC_NODE(Viewport)
  CC_NODE(Content)
  CC_NODE(Text)
  CC_ENGINE_COMPONENT(Text, Text)
  CC_NODE(confirm)
  CC_COMPONENT(confirm, CustomButton)
  CC_NODE(disagree)
  CC_COMPONENT(disagree, CustomButton)

 public:
  engine::Event<> onAgree;

  // Preference int "MessageAgree_agreed": agreed exactly when it is 1.
  static bool agreed();
  static void SetAgreed(bool value);

  // With the agreement stored, calls agreeCallback at once and shows
  // nothing; otherwise shows the box under parent.
  static void Create(const std::string& description, engine::Transform* parent, std::function<void()> agreeCallback);

  void SetContent(const std::string& description);
  void OnClickConfirm();
  // Asks the engine to quit and ends the click with the error
  // "DisagreeAndQuit", so nothing else of the click runs.
  void OnClickDisagreeAndQuit();

  void Awake() override;
};
