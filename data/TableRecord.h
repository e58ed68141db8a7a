#pragma once
// One record of a table being parsed: its fields and a cursor. A row reads
// its columns in order through the typed readers, which turn bad text into
// the kind's default (false, None, no row) and a number outside its column's
// range into the nearest bound, with a warning that names the table, the row
// and the column. A vector or colour that does not
// parse makes the whole record malformed, and the loader skips it.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/RowMap.h"
#include "data/TableText.h"
#include "data/TableValue.h"
#include "data/tables/TableEnum.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/ValueRange.h"

// The highest level number a column may name: the campaign's levels, then
// its loop, played on and on.
inline constexpr int32_t kMostLevelNumber = 100000;

class TableRecord {
 public:
  TableRecord(std::string_view table, std::vector<std::string_view> fields);
  // Becomes the next record of the same table, cut off the front of the
  // text (reusing the storage); false when that was the text's last record.
  bool CutFrom(std::string_view& text);

  std::string_view key() const { return fields_.empty() ? std::string_view() : fields_[0]; }
  size_t fieldCount() const { return fields_.size(); }
  // Fields read so far, the key included.
  size_t fieldsRead() const { return next_; }
  bool malformed() const { return malformed_; }

  // The field exactly as written.
  std::string Text(std::string_view /*column*/) { return std::string(Next()); }
  // Text its consumer splits itself (for example "," separated decimals).
  std::string ValueList(std::string_view column) { return Text(column); }
  // A "," separated list of at most `most` items, empty pieces dropped, as
  // "," separated text; the items past them are refused with a warning.
  std::string BoundedList(std::string_view column, size_t most);
  // Every number column names its sound range beside its read: a value
  // outside is warned of and read as the nearest bound, text that is no
  // number of the kind (a fraction in an integer column, "nan") as the
  // range's fallback.
  int32_t Int(std::string_view column, const engine::ValueRange<int32_t>& range);
  float Float(std::string_view column, const engine::ValueRange<float>& range);
  bool Flag(std::string_view column);
  engine::Vector3 Vector(std::string_view column);
  engine::Color Colour(std::string_view column);

  template <TableEnumeration E>
  E Enum(std::string_view column) {
    const std::string_view field = Next();
    const std::string_view name = TableValue::Trim(field);
    if (auto value = EnumByName<E>(name)) return *value;
    // A number is taken as the value itself, also one that no name has.
    if (const auto number = TableValue::ParseInt(name)) return static_cast<E>(*number);
    Warn(column, field, "names no value; using None");
    return E::None;
  }

  // The keys of the field, split at ",", each looked up in the referenced
  // table (parsing it first if needed). Empty pieces are skipped; a key that
  // names no row keeps its place in the list as an empty reference. The
  // single reference is the first element, or empty for an empty list.
  template <typename Target>
  void Reference(std::string_view column, RowRef<Target>& single, std::vector<RowRef<Target>>& list) {
    const std::string_view field = Next();
    list.clear();
    TableText::SplitInto(field, TableText::kListSeparator, items_);
    for (std::string_view piece : items_) {
      if (piece.empty()) continue;
      RowRef<Target> row = Target::Tem(piece);
      if (!row)
        engine::Log::Warning("{} row '{}' column {}: no {} row '{}'", table_, key(), column, Target::kTableName,
                             piece);
      list.push_back(std::move(row));
    }
    single = list.empty() ? nullptr : list.front();
  }

 private:
  // The next field; the loader checks the field count first, so past the
  // end reads as empty. Inline: every column read takes it.
  std::string_view Next() {
    if (next_ >= fields_.size()) {
      ++next_;
      return {};
    }
    return fields_[next_++];
  }
  bool ReadFloats(std::string_view column, std::span<float> out, std::string_view kind);
  void Warn(std::string_view column, std::string_view field, std::string_view problem);

  std::string_view table_;
  std::vector<std::string_view> fields_;
  std::vector<std::string_view> items_;  // the list field being read
  size_t next_ = 1;  // the key is field 0
  bool malformed_ = false;
};
