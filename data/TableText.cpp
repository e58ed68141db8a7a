#include "data/TableText.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace {

// The first '%' at or after `at`, or n: eight bytes at a time, as a word
// whose bytes equal to '%' become zero (the lowest set bit of the test is
// the first of them exactly; bits above it may be wrong, and are not used).
size_t NextPercent(const char* p, size_t at, size_t n) {
  if constexpr (std::endian::native == std::endian::little) {
    constexpr uint64_t kOnes = 0x0101010101010101u, kHighs = 0x8080808080808080u, kPercents = kOnes * '%';
    for (; at + 8 <= n; at += 8) {
      uint64_t word;
      std::memcpy(&word, p + at, 8);
      const uint64_t x = word ^ kPercents;
      if (const uint64_t zero = (x - kOnes) & ~x & kHighs) return at + static_cast<size_t>(std::countr_zero(zero)) / 8;
    }
  }
  while (at < n && p[at] != '%') ++at;
  return at;
}

}  // namespace

std::vector<std::string_view> TableText::Split(std::string_view text, std::string_view separator) {
  std::vector<std::string_view> pieces;
  SplitInto(text, separator, pieces);
  return pieces;
}

void TableText::SplitInto(std::string_view text, std::string_view separator, std::vector<std::string_view>& pieces,
                          size_t most) {
  pieces.clear();
  if (most == 0) return;
  size_t start = 0;
  for (size_t at = text.find(separator); at != std::string_view::npos; at = text.find(separator, start)) {
    if (pieces.size() + 1 == most) break;
    pieces.push_back(text.substr(start, at - start));
    start = at + separator.size();
  }
  pieces.push_back(text.substr(start));
}

bool TableText::CutRecord(std::string_view& text, std::vector<std::string_view>& fields) {
  fields.clear();
  const char* const p = text.data();
  const size_t n = text.size();
  const auto follows = [&](size_t at, std::string_view what) { return text.substr(at, what.size()) == what; };
  size_t fieldStart = 0;
  // Fields are short, so a word-wise walk beats a library search call per field.
  for (size_t at = NextPercent(p, 0, n); at < n; at = NextPercent(p, at, n)) {
    if (follows(at, kRecordSeparator)) {
      fields.push_back(text.substr(fieldStart, at - fieldStart));
      text.remove_prefix(at + kRecordSeparator.size());
      return true;
    }
    // Records are cut before fields, so a record separator that begins at
    // this field separator's last character wins over it.
    if (follows(at, kFieldSeparator) && !follows(at + kFieldSeparator.size() - 1, kRecordSeparator)) {
      fields.push_back(text.substr(fieldStart, at - fieldStart));
      fieldStart = at += kFieldSeparator.size();
      continue;
    }
    ++at;
  }
  fields.push_back(text.substr(fieldStart));
  text = {};
  return false;
}
