#pragma once
// Texts from the promotion service with a place-holder "{0}". They are
// filled literally, never through a format engine, so any other brace text
// in them shows as it stands.
#include <string>
#include <string_view>

class MoreGameText {
 public:
  static std::string Fill(std::string_view pattern, std::string_view value);
};
