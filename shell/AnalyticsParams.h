#pragma once
// The parameters of a custom analytics event: keys in the order they were
// first set, each with a value of one of the kinds events carry.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

// None stands for an absent value (sent as empty text).
using AnalyticsValue = std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string>;

// The value's text: floats as the shortest text that reads back the same
// ("30.5"), booleans "True" / "False", none as "".
std::string AnalyticsValueText(const AnalyticsValue& value);

class AnalyticsParams {
 public:
  using Entry = std::pair<std::string, AnalyticsValue>;

  AnalyticsParams() = default;
  AnalyticsParams(std::initializer_list<Entry> entries);

  // Setting a key again replaces its value and keeps its place.
  void Set(std::string key, AnalyticsValue value);
  // Texts are kept as texts (not as booleans, which a bare pointer would become).
  void Set(std::string key, const char* value) { Set(std::move(key), AnalyticsValue(std::string(value ? value : ""))); }
  const AnalyticsValue* Find(std::string_view key) const;
  const std::vector<Entry>& entries() const { return entries_; }
  bool empty() const { return entries_.empty(); }
  size_t size() const { return entries_.size(); }

 private:
  std::vector<Entry> entries_;
};
