#pragma once
// The id a tween is grouped by for kill, pause and play: none, a number or
// a text. A number never equals a text ("5" is not 5).
#include <cstddef>
#include <string>
#include <utility>
#include <variant>

namespace engine {

class TweenId {
 public:
  TweenId() = default;
  TweenId(int id) : value_(static_cast<long long>(id)) {}
  TweenId(long long id) : value_(id) {}
  TweenId(std::string id) : value_(std::move(id)) {}
  TweenId(const char* id) : value_(std::string(id ? id : "")) {}

  bool empty() const { return value_.index() == 0; }
  bool operator==(const TweenId&) const = default;
  struct Hash {
    size_t operator()(const TweenId& id) const { return std::hash<decltype(id.value_)>{}(id.value_); }
  };

 private:
  std::variant<std::monostate, long long, std::string> value_;
};

}  // namespace engine
