#pragma once
// The rows of one table by key, iterated in the order they were added
// (file order). Rows are shared and immutable: a new parse makes new rows,
// and whoever still holds an old one keeps it alive.
//
// The index is open addressing over row numbers, so adding a row allocates
// nothing of its own and a lookup takes the key as a view.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

template <typename Row>
using RowRef = std::shared_ptr<const Row>;

template <typename Row>
class RowMap {
 public:
  // The row of exactly that key, or none.
  RowRef<Row> Find(std::string_view key) const {
    if (slots_.empty()) return nullptr;
    const uint32_t row = slots_[Slot(key)];
    return row == kEmpty ? nullptr : rows_[row];
  }
  bool Contains(std::string_view key) const { return !slots_.empty() && slots_[Slot(key)] != kEmpty; }
  // False, and nothing added, when the key is taken.
  bool Add(RowRef<Row> row) {
    const size_t place = Place(row->key);
    if (Taken(place)) return false;
    AddAt(place, std::move(row));
    return true;
  }
  // Where the key is or would go, found once for a check and an add: the
  // map grows first if a row more would need it.
  size_t Place(std::string_view key) {
    if ((rows_.size() + 1) * 2 > slots_.size()) Grow();
    return Slot(key);
  }
  bool Taken(size_t place) const { return slots_[place] != kEmpty; }
  // The row of the key whose place this is, with nothing added since.
  void AddAt(size_t place, RowRef<Row> row) {
    slots_[place] = static_cast<uint32_t>(rows_.size());
    rows_.push_back(std::move(row));
  }
  void Clear() {
    rows_.clear();
    slots_.clear();
  }
  // Room for this many rows without growing.
  void Reserve(size_t rows) {
    rows_.reserve(rows);
    if (rows * 2 > slots_.size()) Rehash(rows * 2);
  }

  size_t size() const { return rows_.size(); }
  bool empty() const { return rows_.empty(); }
  const std::vector<RowRef<Row>>& rows() const { return rows_; }
  auto begin() const { return rows_.begin(); }
  auto end() const { return rows_.end(); }

 private:
  static constexpr uint32_t kEmpty = UINT32_MAX;

  // The slot holding the key, or the empty slot where it would go. The
  // table is at most half full, so the walk ends.
  size_t Slot(std::string_view key) const {
    const size_t mask = slots_.size() - 1;
    for (size_t s = Hash(key) & mask;; s = (s + 1) & mask)
      if (slots_[s] == kEmpty || rows_[slots_[s]]->key == key) return s;
  }
  // FNV-1a, inline: keys are a few characters, where a library call costs
  // more than the hashing.
  static size_t Hash(std::string_view key) {
    uint64_t h = 14695981039346656037ull;
    for (const char c : key) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return static_cast<size_t>(h ^ (h >> 32));
  }
  void Grow() { Rehash(slots_.empty() ? 16 : slots_.size() * 2); }
  void Rehash(size_t atLeast) {
    size_t size = 16;
    while (size < atLeast) size *= 2;
    slots_.assign(size, kEmpty);
    for (uint32_t i = 0; i < rows_.size(); ++i) slots_[Slot(rows_[i]->key)] = i;
  }

  std::vector<RowRef<Row>> rows_;
  std::vector<uint32_t> slots_;  // a power of two in size
};
