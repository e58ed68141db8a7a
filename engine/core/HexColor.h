#pragma once
// Colours written as hexadecimal text, as templates and rich-text tags
// write them.
#include <optional>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

// "#RRGGBB" (opaque) or "#RRGGBBAA", hexadecimal digits of either case;
// none for anything else.
std::optional<Color> ParseHexColor(std::string_view text);

}  // namespace engine
