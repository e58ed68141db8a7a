#pragma once
// The argument of a method called by name (native messages, SendMessage,
// animation events): none, a text or a value.
#include <string>
#include <variant>

namespace engine {

using MessageArg = std::variant<std::monostate, std::string, double>;

enum class MessageArgKind { None, Text, Value };

}  // namespace engine
