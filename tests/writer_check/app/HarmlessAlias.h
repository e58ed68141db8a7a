#pragma once
// An alias of std::filesystem, used elsewhere (AliasElsewhere.h).
#include <filesystem>

namespace disk = std::filesystem;
