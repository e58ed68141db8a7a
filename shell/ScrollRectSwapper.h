#pragma once
// A recycling list on a scroll view: it holds any number of items, but only
// the rows in view (and one more below) have cell objects, and cells are
// reused as the list scrolls. Cells are centre-anchored children of the
// content, whose anchored y is the scroll offset from the top; every cell
// taken for an item is told the item through IScrollRectSwapperCell.
#include <any>
#include <functional>
#include <limits>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

class ScrollRectSwapper : public engine::Behaviour {
 public:
  struct CellBuffer {
    int dataIndex = -1;
    engine::Ref<engine::GameObject> gameObject;
    engine::Ref<engine::RectTransform> rectTransform;
    bool free = true;
  };
  struct UserData {
    std::any data;
    bool free = true;  // no cell shows it
  };

  int LineCount = 1;  // columns
  float CellHeight = 100;
  float CellWidth = 100;
  float CellScale = 1;
  // Extra content height; half of it is a margin above the first row.
  float ExpandSize = 0;
  // Makes a new cell; needed as soon as the pool has no free cell.
  std::function<engine::GameObject*()> onCreateCellItem;

  bool mNeedInit = true;
  int mLastIndex = std::numeric_limits<int>::lowest();
  engine::Ref<engine::ScrollRect> mScrollRect;
  engine::Ref<engine::RectTransform> mScrollRectTransform;
  engine::Vector2 mStartPosition{0, 0};
  std::vector<CellBuffer> mCellBuffer;  // every cell made, in creation order
  std::vector<UserData> mDatas;         // in display order

  void Add(std::any data);
  template <typename T>
  void Add(const std::vector<T>& list) {
    for (const T& item : list) Add(std::any(item));
  }
  // With includeCache the cells are destroyed, else parked out of sight.
  void Clear(bool includeCache);
  // The per-frame layout, now.
  void ExcuteUpdate();
  // Scrolls so that the row `index` is at the top, as far as the list allows.
  void Move2Index(int index);

  void Awake() override;
  void Update() override;

 private:
  // The scroll view, its content and a usable pitch; logs what is missing.
  bool CanLayOut();
  void InitImmediate();
  void DropLostCells();
  // The pool slot of a free cell, made when none is free; -1 on failure.
  int TakeCell();
  void ShowItem(CellBuffer& cell, int index);

  bool mBadSetupReported = false;
};
