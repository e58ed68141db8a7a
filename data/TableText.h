#pragma once
// The separators of the table text: records end at "%-%" and a line feed,
// fields are split at "%^%", list and vector fields at ",". There is no
// header, quoting or escaping, so a field may hold line feeds and quotes.
#include <string_view>
#include <vector>

class TableText {
 public:
  static constexpr std::string_view kRecordSeparator = "%-%\n";
  static constexpr std::string_view kFieldSeparator = "%^%";
  static constexpr std::string_view kListSeparator = ",";

  // Every piece between separators, empty ones included: a text without a
  // separator is one piece, a trailing separator leaves an empty last piece.
  static std::vector<std::string_view> Split(std::string_view text, std::string_view separator);
  // The same into a vector the caller keeps, so a parse reuses its storage;
  // at most `most` pieces, the text past them left unread, so that a reader
  // needing a few pieces of a huge field holds no more than those.
  static void SplitInto(std::string_view text, std::string_view separator, std::vector<std::string_view>& pieces,
                        size_t most = std::string_view::npos);
  // Cuts the first record off the text into its fields in one pass: the
  // fields of Records(text)[0]. False when that was the text's last record.
  static bool CutRecord(std::string_view& text, std::vector<std::string_view>& fields);
  static std::vector<std::string_view> Records(std::string_view text) { return Split(text, kRecordSeparator); }
  static std::vector<std::string_view> Fields(std::string_view record) { return Split(record, kFieldSeparator); }
  static std::vector<std::string_view> ListItems(std::string_view field) { return Split(field, kListSeparator); }
};
