#pragma once
// The shell may name itself.
#include "shell/Widget.h"
