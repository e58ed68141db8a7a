#pragma once
// The data may name the shell.
#include "shell/Kit.h"
