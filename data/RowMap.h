#pragma once
// The rows of one table by key, iterated in the order they were added
// (file order). Rows are shared and immutable: a new parse makes new rows,
// and whoever still holds an old one keeps it alive.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

template <typename Row>
using RowRef = std::shared_ptr<const Row>;

template <typename Row>
class RowMap {
 public:
  // The row of exactly that key, or none.
  RowRef<Row> Find(std::string_view key) const {
    const auto found = index_.find(std::string(key));
    return found == index_.end() ? nullptr : rows_[found->second];
  }
  bool Contains(std::string_view key) const { return index_.contains(std::string(key)); }
  // False, and nothing added, when the key is taken.
  bool Add(RowRef<Row> row) {
    if (!index_.emplace(row->key, rows_.size()).second) return false;
    rows_.push_back(std::move(row));
    return true;
  }
  void Clear() {
    rows_.clear();
    index_.clear();
  }

  size_t size() const { return rows_.size(); }
  bool empty() const { return rows_.empty(); }
  const std::vector<RowRef<Row>>& rows() const { return rows_; }
  auto begin() const { return rows_.begin(); }
  auto end() const { return rows_.end(); }

 private:
  std::vector<RowRef<Row>> rows_;
  std::unordered_map<std::string, size_t> index_;
};
