#pragma once
// One spoken line of a talk node.
#include <string>

#include "engine/core/ClassRegistry.h"
#include "level/workflow/Node.h"

namespace BehaviorWorkflow {

struct TalkInformation {
  std::string icon;         // sprite of the speaker
  std::string playerEmoji;  // sprite over the hero; may be empty
  float duration = 0;       // s the line stays
  std::string stringID;     // text key
};

ENGINE_REGISTER_STRUCT(TalkInformation) {
  s.Field("icon", &TalkInformation::icon);
  s.Field("playerEmoji", &TalkInformation::playerEmoji);
  s.Field("duration", &TalkInformation::duration, {0, kLongestSeconds});
  s.Field("stringID", &TalkInformation::stringID);
}

}  // namespace BehaviorWorkflow
