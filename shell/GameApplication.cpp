#include "shell/GameApplication.h"

GameApplication* GameApplication::Instance() { return nullptr; }
