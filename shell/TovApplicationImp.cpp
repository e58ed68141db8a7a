/*
 * Registers TovApplicationImp under its Android base in the engine's class registry.
 */
#include "shell/TovApplicationImp.h"

#include "engine/core/ClassRegistry.h"

ENGINE_REGISTER_CLASS(TovApplicationImp, TovApplicationAndroidImp) {}
