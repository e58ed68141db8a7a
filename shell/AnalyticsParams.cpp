/*
 * Keeps event parameters in a small ordered list and turns their values into text. Both Set and
 * Find scan the list from the front, and Set keeps keys unique.
 */
#include "shell/AnalyticsParams.h"

#include "engine/core/Text.h"

std::string AnalyticsValueText(const AnalyticsValue& value) {
  return std::visit(
      [](const auto& v) -> std::string {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, std::monostate>)
          return {};
        else if constexpr (std::is_same_v<V, std::string>)
          return v;
        else
          return engine::ToText(v);
      },
      value);
}

// Goes through Set, so a key repeated in the list keeps its first place and takes its last value.
AnalyticsParams::AnalyticsParams(std::initializer_list<Entry> entries) {
  for (const Entry& e : entries) Set(e.first, e.second);
}

void AnalyticsParams::Set(std::string key, AnalyticsValue value) {
  for (Entry& e : entries_)
    if (e.first == key) {
      e.second = std::move(value);
      return;
    }
  entries_.emplace_back(std::move(key), std::move(value));
}

const AnalyticsValue* AnalyticsParams::Find(std::string_view key) const {
  for (const Entry& e : entries_)
    if (e.first == key) return &e.second;
  return nullptr;
}
