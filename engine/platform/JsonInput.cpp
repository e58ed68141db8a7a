#include "engine/platform/JsonInput.h"

#include <fmt/format.h>

namespace engine {
namespace {

struct TooDeep {};

// nlohmann prefixes "[json.exception.parse_error.101] parse error at ";
// the rest ("line 2, column 10: syntax error ...") is what a reader needs.
std::string SyntaxError(const Json::parse_error& e) {
  std::string_view text = e.what();
  constexpr std::string_view kAt = "parse error at ";
  if (const size_t at = text.find(kAt); at != std::string_view::npos) text.remove_prefix(at + kAt.size());
  return std::string(text);
}

}  // namespace

JsonInput ParseJsonInput(std::string_view text, const JsonInputOptions& options) {
  // The parser reports each array or object start with the number of
  // containers around it; throwing stops it before it reads any deeper.
  const Json::parser_callback_t guard = [&options](int depth, Json::parse_event_t event, Json&) {
    const bool opens = event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start;
    if (opens && depth >= options.maxDepth) throw TooDeep{};
    return true;
  };
  JsonInput result;
  try {
    result.value = Json::parse(text, guard, true, options.allowComments);
  } catch (const TooDeep&) {
    result.error = fmt::format("nested deeper than {} levels", options.maxDepth);
  } catch (const Json::parse_error& e) {
    result.error = SyntaxError(e);
    if (result.error.starts_with("line ")) result.position = result.error.substr(0, result.error.find(':'));
  } catch (const Json::exception& e) {
    result.error = e.what();
  }
  return result;
}

}  // namespace engine
