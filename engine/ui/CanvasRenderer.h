#pragma once
// Marks an object whose graphic a canvas draws.
#include "engine/core/Component.h"

namespace engine {

class CanvasRenderer : public Component {};

}  // namespace engine
