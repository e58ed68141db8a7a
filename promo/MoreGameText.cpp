/*
 * Replaces each "{0}" of a pattern in one pass, copying the text between unchanged.
 */
#include "promo/MoreGameText.h"

std::string MoreGameText::Fill(std::string_view pattern, std::string_view value) {
  std::string out;
  size_t from = 0;
  for (size_t at = pattern.find("{0}"); at != std::string_view::npos; at = pattern.find("{0}", from)) {
    out.append(pattern.substr(from, at - from)).append(value);
    // The search resumes in the pattern, so a "{0}" inside the value isn't filled again.
    from = at + 3;
  }
  return out.append(pattern.substr(from));
}
