#pragma once
// The class-wide side of a table: every table class derives from
// Table<itself> and is also the type of its rows. The loader hands each
// table its text once per process (ConfigManager); a table parses it on its
// own first lookup into rows kept by key in file order.
//
// A row class provides:
//   static constexpr std::string_view kTableName;  // its resource name
//   static constexpr size_t kColumns;              // the key included
//   void Read(TableRecord& record);                // columns 1.. in order
#include <algorithm>
#include <concepts>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/ConfigManager.h"
#include "data/RowMap.h"
#include "data/TableRecord.h"
#include "data/TableText.h"
#include "engine/core/Log.h"

// A key part of a lookup: text, or an integer taken in decimal.
template <typename K>
concept TableKeyPart = std::convertible_to<const K&, std::string_view> || std::integral<K>;

template <typename Row>
class Table {
 public:
  using Ptr = RowRef<Row>;

  std::string key;

  // Stores the table's text; the next lookup parses it.
  static void SetSerializeCsv(std::string csv) {
    sCSV = std::make_shared<const std::string>(std::move(csv));
    sInitialized = false;
  }

  // Parses the table unless it is parsed. Every lookup calls it first. A
  // table whose parse is under way counts as parsed and answers from the
  // rows added so far.
  static void Serialize() {
    if (sInitialized) return;
    // Handing out the texts first, so that it cannot mark this parse stale.
    ConfigManager::Initialize();
    sInitialized = true;
    Parse();
  }

  // The row whose key is the parts joined with ":" (one part: that part), or
  // none. Letter case counts.
  template <TableKeyPart K, TableKeyPart... Ks>
  static Ptr Tem(const K& first, const Ks&... rest) {
    Serialize();
    std::string joined = KeyText(first);
    ((joined += ':', joined += KeyText(rest)), ...);
    return msData.Find(joined);
  }

  // The rows, in file order, whose key followed by ":" starts with each part
  // followed by ":": Lis(1) finds "1" and "1:2", not "10". No parts: all.
  template <TableKeyPart... Ks>
  static std::vector<Ptr> Lis(const Ks&... parts) {
    Serialize();
    std::string prefix;
    ((prefix += KeyText(parts), prefix += ':'), ...);
    std::vector<Ptr> found;
    for (const Ptr& row : msData)
      if ((row->key + ':').starts_with(prefix)) found.push_back(row);
    return found;
  }

  // The table's map itself.
  static const RowMap<Row>& Dic() {
    Serialize();
    return msData;
  }

  // Back to the state before any table was used: no text, no rows.
  static void Clear() {
    msData.Clear();
    sCSV.reset();
    sInitialized = false;
  }

 private:
  template <TableKeyPart K>
  static std::string KeyText(const K& part) {
    if constexpr (std::integral<K>)
      return std::to_string(part);
    else
      return std::string(std::string_view(part));
  }

  // Parses in place over views of the text. The rows share one block (each
  // reference keeps it alive), so a row costs no allocation of its own.
  static void Parse() {
    msData.Clear();
    // Held, so that the fields stay valid whatever the parse looks up.
    const std::shared_ptr<const std::string> text = sCSV;
    if (!text || text->empty()) return;  // no asset: GetConfigText has said so
    WarnOfLineEnds(*text);
    // Every record ends in a line feed but the last.
    const size_t most = static_cast<size_t>(std::count(text->begin(), text->end(), '\n')) + 1;
    auto block = std::make_shared<std::vector<Row>>();
    block->reserve(most);
    msData.Reserve(most);
    std::vector<std::string_view> fields;
    fields.reserve(Row::kColumns + 1);
    TableRecord record(Row::kTableName, std::move(fields));
    std::string_view rest = *text;
    bool more = true;
    for (size_t i = 0; more; ++i) {
      more = record.CutFrom(rest);
      if (record.fieldCount() < Row::kColumns) {
        engine::Log::Warning("{} record {}: {} fields where {} are needed; the record is skipped", Row::kTableName,
                             i + 1, record.fieldCount(), Row::kColumns);
        continue;
      }
      const size_t place = msData.Place(record.key());
      if (msData.Taken(place)) {
        engine::Log::Warning("{} record {}: the key '{}' is taken; the record is skipped", Row::kTableName, i + 1,
                             record.key());
        continue;
      }
      Row& row = block->emplace_back();
      row.key = std::string(record.key());
      row.Read(record);
      if (record.fieldsRead() != Row::kColumns)
        engine::Log::Error("{} reads {} columns, not {}", Row::kTableName, record.fieldsRead(), Row::kColumns);
      if (record.malformed())
        block->pop_back();
      else
        msData.AddAt(place, RowRef<Row>(block, &row));
    }
  }

  // Both are the format's own rules, but nearly always a text saved with the
  // wrong line ends, which loses records or the last key without a word.
  static void WarnOfLineEnds(std::string_view text) {
    if (text.find('\r') != std::string_view::npos)
      engine::Log::Warning("{}: a record holds a carriage return; records end only at \"%-%\" and a bare line "
                           "feed, so CRLF line ends join records",
                           Row::kTableName);
    if (text.back() == '\n' && !text.ends_with(TableText::kRecordSeparator))
      engine::Log::Warning("{}: the text ends in a line end, which becomes part of the last record's last field",
                           Row::kTableName);
  }

  inline static RowMap<Row> msData;
  inline static std::shared_ptr<const std::string> sCSV;
  inline static bool sInitialized = false;
};
