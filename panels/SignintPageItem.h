#pragma once
// One day cell of the daily sign-in page. The page's template carries one
// per day; the page draws each with its row and whether it is taken, to take
// or still to come.
#include <cstdint>

#include "data/tables/SigninTemplate.h"
#include "engine/core/Behaviour.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/ChildAccessors.h"

class SignintPageItem final : public engine::Behaviour {
  CC_NODE(bg)
  CC_ENGINE_COMPONENT(bg, Image)
  CC_NODE(icon)
  CC_ENGINE_COMPONENT(icon, Image)
  CC_NODE(description)
  CC_ENGINE_COMPONENT(description, Text)
  CC_NODE(getted)

 public:
  enum class State : int32_t { getted = 0, current = 1, wait = 2 };

  // The day labels are the template's; only the reward and the state are drawn.
  void Set(const SigninTemplate& signinTemplate, State state);
};
