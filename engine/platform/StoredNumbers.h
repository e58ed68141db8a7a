#pragma once
// The one way a key-value store hands out a number: its reader names the
// number's sense as a ValueRange, as a table column or template field does.
// A key that holds no finite number of the kind read gives the reader's
// default, a number outside the range what the range holds it to; either is
// said once per key (until the store forgets it, as it does when the key is
// written again), naming the key.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/core/ValueRange.h"

namespace engine {

// What a store holds under a key, as a reader of one number kind sees it.
struct StoredNumber {
  bool present = false;
  std::optional<double> number;  // none: present, but no finite number of that kind
};

class StoredNumbers {
 public:
  // `store` begins each warning ("preferences").
  explicit StoredNumbers(std::string store) : store_(std::move(store)) {}

  template <typename T>
  T Hold(std::string_view key, const StoredNumber& found, T defaultValue, const ValueRange<T>& range) {
    static_assert(std::is_same_v<T, std::int32_t> || std::is_same_v<T, float>);
    Note(key, std::is_same_v<T, float> ? "float" : "int", range.least, range.most);
    if (!found.present) return defaultValue;
    if (!found.number) {
      Warn(key, "holds no finite number of the kind read; its default is used");
      return defaultValue;
    }
    auto held = range.Hold(found.number);
    if (!held.problem.empty()) Warn(key, fmt::format("holds {}, which {}", *found.number, held.problem));
    return held.value;
  }

  // Says problem once for the key's present value.
  void Warn(std::string_view key, std::string_view problem);
  // The key holds a new value (or none): its problems are said anew.
  void Forget(std::string_view key);
  void ForgetAll() { warned_.clear(); }

  // Every key a ranged reader of any store was asked for since the process
  // state was last reset (a run of the game), with the kind and range it was
  // first read in: what a check of hostile stored values writes to.
  struct Read {
    std::string kind;
    double least;
    double most;
  };
  static const std::map<std::string, Read, std::less<>>& keysRead();

 private:
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
  };
  static void Note(std::string_view key, const char* kind, double least, double most);

  std::string store_;
  std::unordered_set<std::string, KeyHash, std::equal_to<>> warned_;
};

}  // namespace engine
