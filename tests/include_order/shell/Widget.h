#pragma once
// A shell widget that names the game data, against the order.
#include "data/Table.h"
#include "engine/core/Behaviour.h"
