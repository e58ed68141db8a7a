#pragma once
// A folder listed through an alias made in another header.
#include "app/HarmlessAlias.h"

inline bool Empty(const disk::path& folder) { return disk::recursive_directory_iterator(folder) == disk::recursive_directory_iterator(); }
