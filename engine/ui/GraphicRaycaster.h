#pragma once
// Marks a canvas whose graphics take pointer hits; the event system only
// hit-tests canvases that carry one.
#include "engine/core/Behaviour.h"

namespace engine {

class GraphicRaycaster : public Behaviour {};

}  // namespace engine
