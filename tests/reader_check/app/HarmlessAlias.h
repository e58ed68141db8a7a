#pragma once
// An alias of a listing, used elsewhere (AliasElsewhere.h).
#include <filesystem>

namespace disk = std::filesystem;
