/*
 * Registers the renderer as a component that exposes no properties of its own.
 */
#include "engine/ui/CanvasRenderer.h"

#include "engine/core/ClassRegistry.h"

namespace engine {

ENGINE_REGISTER_CLASS(CanvasRenderer, Component) {}

}  // namespace engine
