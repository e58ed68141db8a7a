/*
 * Turns the raw fields of one table row into typed values, one column per call. Each reader takes
 * the field under the cursor and moves it on, so the calls must come in column order, one for each
 * column. A scalar that does not parse or lies outside its range is replaced and warned of, while
 * a group of floats that fails marks the whole record malformed. The fields are views, so the
 * table text must outlive their use.
 */
#include "data/TableRecord.h"

#include <algorithm>

TableRecord::TableRecord(std::string_view table, std::vector<std::string_view> fields)
    : table_(table), fields_(std::move(fields)) {}

bool TableRecord::CutFrom(std::string_view& text) {
  // CutRecord refills only the fields, so the cursor and the malformed mark left by the previous
  // record have to be reset here.
  next_ = 1;
  malformed_ = false;
  return TableText::CutRecord(text, fields_);
}

void TableRecord::Warn(std::string_view column, std::string_view field, std::string_view problem) {
  engine::Log::Warning("{} row '{}' column {}: '{}' {}", table_, key(), column, field, problem);
}

int32_t TableRecord::Int(std::string_view column, const engine::ValueRange<int32_t>& range) {
  const std::string_view field = Next();
  // The common case first: a plain integer within the range.
  if (const auto value = TableValue::ParseInt(field); value && *value >= range.least && *value <= range.most)
    return *value;
  // Reached for numbers out of range as well as for bad text. 3000000000 fails ParseInt but comes
  // back from ParseWholeNumber as a double, so Hold sees a number that is too large and not a
  // missing one.
  auto held = range.Hold(TableValue::ParseWholeNumber(field));
  if (!held.problem.empty()) Warn(column, field, held.problem);
  return held.value;
}

float TableRecord::Float(std::string_view column, const engine::ValueRange<float>& range) {
  const std::string_view field = Next();
  // Parsed as a float where it is one, so that no value rounds twice.
  if (const auto value = TableValue::ParseFloat(field); value && *value >= range.least && *value <= range.most)
    return *value;
  auto held = range.Hold(TableValue::ParseNumber(field));
  if (!held.problem.empty()) Warn(column, field, held.problem);
  return held.value;
}

std::string TableRecord::BoundedList(std::string_view column, size_t most) {
  const std::string_view field = Next();
  std::string kept;
  size_t items = 0;
  size_t refused = 0;
  // One piece at a time, so a huge field costs no more than the kept text.
  for (size_t start = 0; start <= field.size();) {
    // Without a further separator find gives npos, which min turns into the field's end; start
    // then passes the size and the loop stops.
    const size_t end = std::min(field.find(TableText::kListSeparator, start), field.size());
    const std::string_view piece = field.substr(start, end - start);
    start = end + TableText::kListSeparator.size();
    if (piece.empty()) continue;
    // Empty pieces never reach this count: with most 2, "a,,b,c" keeps "a,b" and refuses one item.
    if (items == most) {
      ++refused;
      continue;
    }
    if (items++ > 0) kept += TableText::kListSeparator;
    kept += piece;
  }
  if (refused > 0)
    engine::Log::Warning("{} row '{}' column {}: {} items past the first {} are refused", table_, key(), column,
                         refused, most);
  return kept;
}

bool TableRecord::Flag(std::string_view column) {
  const std::string_view field = Next();
  if (auto value = TableValue::ParseFlag(field)) return *value;
  Warn(column, field, "is not true or false; using false");
  return false;
}

bool TableRecord::ReadFloats(std::string_view column, std::span<float> out, std::string_view kind) {
  const std::string_view field = Next();
  TableText::SplitInto(field, TableText::kListSeparator, items_, out.size());
  bool ok = items_.size() >= out.size();
  for (size_t i = 0; ok && i < out.size(); ++i) {
    const auto value = TableValue::ParseFloat(items_[i]);
    ok = value.has_value();
    // Values parsed before a bad piece stay written, so "1,x,3" leaves 1, 0, 0 in a zeroed array.
    // Callers must go by malformed(), not by the numbers.
    if (ok) out[i] = *value;
  }
  if (!ok) {
    Warn(column, field, fmt::format("is not {}; the record is skipped", kind));
    malformed_ = true;
  }
  return ok;
}

engine::Vector3 TableRecord::Vector(std::string_view column) {
  float v[3] = {0, 0, 0};
  ReadFloats(column, v, "a vector of three numbers");
  return {v[0], v[1], v[2]};
}

engine::Color TableRecord::Colour(std::string_view column) {
  float c[4] = {0, 0, 0, 0};
  ReadFloats(column, c, "a colour of four numbers");
  return {c[0], c[1], c[2], c[3]};
}
