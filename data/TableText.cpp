#include "data/TableText.h"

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
  for (size_t at = 0; at < n;) {
    // Fields are short, so a plain walk beats a library search call per field.
    if (p[at] != '%') {
      ++at;
      continue;
    }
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
