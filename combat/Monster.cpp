#include "combat/Monster.h"

#include "engine/core/ClassRegistry.h"

ENGINE_REGISTER_CLASS(Monster, Roamer) {}
