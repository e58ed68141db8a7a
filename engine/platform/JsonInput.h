#pragma once
// JSON from outside the program: network replies, stored values, files a
// user hands in, assets. Parsing does not recurse, but every reader of a
// document does (templates, field readers, dumps), so a document nested
// deeper than its limit is refused here, before anything walks it.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Json.h"

namespace engine {

// Levels of arrays and objects a document may nest: far above what any
// reply, settings file or template holds (the deepest asset nests 14).
inline constexpr int kJsonInputMaxDepth = 128;

struct JsonInputOptions {
  int maxDepth = kJsonInputMaxDepth;
  bool allowComments = false;  // "//" and "/* */", for hand-written assets
};

struct JsonInput {
  std::optional<Json> value;  // none when the text was refused
  // Why it was refused: the line and column of a syntax error, or the depth.
  std::string error;
  // "line 2, column 10" for a syntax error, without the text around it
  // (which may be a secret); empty otherwise.
  std::string position;
};

// Never throws.
JsonInput ParseJsonInput(std::string_view text, const JsonInputOptions& options = {});

}  // namespace engine
