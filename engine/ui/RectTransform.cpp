#include "engine/ui/RectTransform.h"

#include "engine/core/ClassRegistry.h"

namespace engine {

ENGINE_REGISTER_CLASS(RectTransform, Transform) {}

}  // namespace engine
