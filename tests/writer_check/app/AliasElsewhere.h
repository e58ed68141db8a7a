#pragma once
// A removal through an alias made in another header.
#include "app/HarmlessAlias.h"

inline void Drop(const disk::path& path) { disk::remove_all(path); }
