/*
 * Matches names by hash; an info holding 0 matches no name.
 */
#include "engine/anim/AnimatorStateInfo.h"

#include "engine/anim/Animator.h"

namespace engine {

bool AnimatorStateInfo::IsName(std::string_view name) const {
  return shortNameHash != 0 && shortNameHash == Animator::StringToHash(name);
}

}  // namespace engine
