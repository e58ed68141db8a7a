/*
 * Shows a long list in a scroll view with a small pool of cells that are moved and refilled as the
 * content scrolls. Add fills mDatas; ExcuteUpdate, run each frame, sizes the content when needed,
 * finds the top row and, when that row changes, frees the cells out of range and hands free ones
 * to items without a cell. Items and cells each carry a free flag, and the two must change
 * together.
 */
#include "shell/ScrollRectSwapper.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "shell/IScrollRectSwapperCell.h"

namespace {
// Where a parked cell waits, out of sight of any view.
const engine::Vector2 kParked{0, 10000};
}  // namespace

void ScrollRectSwapper::Awake() {
  mScrollRect = GetComponent<engine::ScrollRect>();
  mScrollRectTransform = gameObject()->rectTransform();
}

void ScrollRectSwapper::Update() { ExcuteUpdate(); }

// The content is sized at the first update with items after a Clear, from the items present then,
// so a list should be added whole before that update.
void ScrollRectSwapper::Add(std::any data) { mDatas.push_back({std::move(data), true}); }

void ScrollRectSwapper::Clear(bool includeCache) {
  mDatas.clear();
  for (CellBuffer& cell : mCellBuffer) {
    if (includeCache) {
      if (engine::GameObject* object = cell.gameObject) engine::Destroy(object);
      continue;
    }
    cell.free = true;
    if (engine::RectTransform* rt = cell.rectTransform) rt->SetAnchoredPosition(kParked);
  }
  if (includeCache) mCellBuffer.clear();
  mNeedInit = true;
  // No real row can equal this, since rows are clamped to 1e9 either way, so the next update is
  // sure to lay out.
  mLastIndex = std::numeric_limits<int>::lowest();
  mBadSetupReported = false;
}

// LineCount and CellHeight are divisors later on, so zero must stop here. Writing !(CellHeight >
// 0) also catches NaN.
bool ScrollRectSwapper::CanLayOut() {
  std::string problem;
  if (!mScrollRect || !mScrollRectTransform)
    problem = "has no scroll view on its object";
  else if (!mScrollRect->content())
    problem = "has a scroll view without content";
  else if (LineCount <= 0 || !(CellHeight > 0))
    problem = fmt::format("needs a line count and a cell height above 0, has {} and {}", LineCount, CellHeight);
  if (problem.empty()) {
    mBadSetupReported = false;
    return true;
  }
  // Once per bad setup, not once per frame.
  if (!mBadSetupReported) engine::Log::Error("scroll list '{}' {}", name(), problem);
  mBadSetupReported = true;
  return false;
}

void ScrollRectSwapper::InitImmediate() {
  engine::RectTransform* content = mScrollRect->content();
  const int count = static_cast<int>(mDatas.size());
  // Rounds up: 7 items in lines of 3 give (7 + 2) / 3 = 3 rows.
  const int rows = (count + LineCount - 1) / LineCount;
  const float width = CellWidth * static_cast<float>(LineCount);
  const float height = ExpandSize + CellHeight * static_cast<float>(rows);
  content->SetSizeWithCurrentAnchors(0, width);
  content->SetSizeWithCurrentAnchors(1, height);
  // For cells anchored at the content's centre this leaves half of ExpandSize above the first row.
  // Three rows of 100 with ExpandSize 20 give y = (320 - 100 - 20) / 2 = 100.
  mStartPosition = {(CellWidth - width) / 2, (height - CellHeight - ExpandSize) / 2};
  mNeedInit = false;
}

void ScrollRectSwapper::DropLostCells() {
  // A cell destroyed from outside leaves the pool; its item waits for a new one.
  std::erase_if(mCellBuffer, [this](const CellBuffer& cell) {
    if (cell.gameObject && cell.rectTransform) return false;
    // A free cell is skipped because its old dataIndex may name an item that another cell now
    // shows.
    if (!cell.free && cell.dataIndex >= 0 && cell.dataIndex < static_cast<int>(mDatas.size()))
      mDatas[cell.dataIndex].free = true;
    return true;
  });
}

void ScrollRectSwapper::ExcuteUpdate() {
  if (mDatas.empty() || !CanLayOut()) return;
  if (mNeedInit) InitImmediate();
  engine::RectTransform* content = mScrollRect->content();
  // At y 250 with ExpandSize 20 and cells of 100 the row is floor(240 / 100) = 2.
  const double row = std::floor((content->anchoredPosition().y - ExpandSize * 0.5) / CellHeight);
  // Casting NaN or infinity to int is undefined; the clamp below does the same duty for huge
  // finite values.
  if (!std::isfinite(row)) return;
  const int top = static_cast<int>(std::clamp(row, -1e9, 1e9));
  if (top == mLastIndex) return;
  // Stored before any cell is made, so a failing factory is not called and logged again on every
  // frame.
  mLastIndex = top;

  DropLostCells();
  const double viewHeight = std::max(0.0f, mScrollRectTransform->rect().height);
  const long long visibleRows = static_cast<long long>(std::ceil(viewHeight / CellHeight));
  // Counted in 64 bits, as a row of 1e9 times LineCount can overflow int. Pulling the list past
  // its top gives a negative row, hence the 0.
  const long long first = std::max(0LL, static_cast<long long>(top) * LineCount);
  // One row more than fits, because a row cut at the top uncovers another at the bottom. View 450,
  // cells of 100, top row 2 and 3 columns give items 6 to 3 * (2 + 5 + 1) - 1 = 23.
  const long long last = LineCount * (top + visibleRows + 1) - 1;

  // Freeing comes first, so cells that scrolled out are reused before new ones are made.
  for (CellBuffer& cell : mCellBuffer) {
    if (cell.free || (cell.dataIndex >= first && cell.dataIndex <= last)) continue;
    cell.free = true;
    if (cell.dataIndex < static_cast<int>(mDatas.size())) mDatas[cell.dataIndex].free = true;
  }
  // The size is read on each pass because a receiver called by ShowItem may clear the list.
  for (long long index = first; index <= last && index < static_cast<long long>(mDatas.size()); ++index) {
    if (!mDatas[index].free) continue;
    const int slot = TakeCell();
    if (slot < 0) return;
    ShowItem(mCellBuffer[slot], static_cast<int>(index));
  }
}

int ScrollRectSwapper::TakeCell() {
  for (size_t i = 0; i < mCellBuffer.size(); ++i)
    if (mCellBuffer[i].free) return static_cast<int>(i);
  if (!onCreateCellItem) {
    engine::Log::Error("scroll list '{}' needs a cell but has no cell factory", name());
    return -1;
  }
  engine::GameObject* made = onCreateCellItem();
  if (!made || !made->alive()) {
    engine::Log::Error("scroll list '{}': the cell factory gave no object", name());
    return -1;
  }
  engine::RectTransform* rt = made->rectTransform();
  if (!rt) {
    engine::Log::Error("scroll list '{}': cell '{}' is not a UI object", name(), made->name());
    engine::Destroy(made);
    return -1;
  }
  rt->SetParent(mScrollRect->content(), false);
  rt->SetLocalRotation(engine::IdentityRotation());
  rt->SetLocalScale(engine::Vector3(CellScale));
  rt->SetLocalPosition({0, 0, 0});
  rt->SetAsFirstSibling();
  // Enters the pool as free, with no item; ShowItem claims it.
  mCellBuffer.push_back({-1, made, rt, true});
  return static_cast<int>(mCellBuffer.size() - 1);
}

void ScrollRectSwapper::ShowItem(CellBuffer& cell, int index) {
  // Cell and item are marked taken before the receivers run, so if one of them clears the list,
  // its changes stand. Index 7 with 3 columns lands in column 1, row 2.
  cell.dataIndex = index;
  cell.free = false;
  cell.rectTransform->SetAnchoredPosition(mStartPosition + engine::Vector2{CellWidth * static_cast<float>(index % LineCount),
                                                                           -CellHeight * static_cast<float>(index / LineCount)});
  mDatas[index].free = false;
  // A copy: a receiver may clear the list while it reads its item.
  const std::any data = mDatas[index].data;
  // Taken now, because a receiver that calls Clear with includeCache empties mCellBuffer and
  // leaves cell dangling.
  engine::GameObject* object = cell.gameObject;
  bool received = false;
  // Walks a copy, since a receiver may change the component list; the alive test skips a component
  // that an earlier receiver destroyed.
  for (engine::Component* c : std::vector<engine::Component*>(object->components())) {
    auto* receiver = dynamic_cast<IScrollRectSwapperCell*>(c);
    if (!receiver || !c->alive()) continue;
    received = true;
    engine::CallContained("OnCellDataChanged", c, [receiver, &data] { receiver->OnCellDataChanged(data); });
  }
  if (!received) engine::Log::Error("scroll list cell '{}' has no OnCellDataChanged receiver", object->name());
}

void ScrollRectSwapper::Move2Index(int index) {
  // Lays out first, so that room below is measured on content that already has its size.
  ExcuteUpdate();
  if (!CanLayOut()) return;
  // Stop a fling without opening a drag that no finger would ever end.
  mScrollRect->StopMovement();
  engine::RectTransform* content = mScrollRect->content();
  const float room = std::max(0.0f, content->rect().height - mScrollRectTransform->rect().height);
  // The index is taken as a row: 5 with cells of 100 asks for 500, held to 400 if the content is
  // 850 high and the view 450. The cells follow at the next update.
  content->SetAnchoredPosition({0, std::clamp(CellHeight * static_cast<float>(index), 0.0f, room)});
}

ENGINE_REGISTER_CLASS(ScrollRectSwapper, engine::Behaviour) {
  c.Field("LineCount", &ScrollRectSwapper::LineCount, {1, 100, 1});
  // The rows in view are counted as the view's height over a cell's.
  c.Field("CellHeight", &ScrollRectSwapper::CellHeight, {1, 10000, 100});
  c.Field("CellWidth", &ScrollRectSwapper::CellWidth, {1, 10000, 100});
  c.Field("CellScale", &ScrollRectSwapper::CellScale, {0.01f, 100, 1});
  c.Field("ExpandSize", &ScrollRectSwapper::ExpandSize, {0, 10000, 0});
}
