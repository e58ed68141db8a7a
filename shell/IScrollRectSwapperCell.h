#pragma once
// What a recycling list's cell implements to be told the item it now shows.
// The item travels as the caller put it into the list; a cell casts it back.
#include <any>

class IScrollRectSwapperCell {
 public:
  virtual ~IScrollRectSwapperCell() = default;
  virtual void OnCellDataChanged(const std::any& data) = 0;
};
