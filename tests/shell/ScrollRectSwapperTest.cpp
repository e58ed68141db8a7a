// The recycling list: only the rows in view (and one below) have cells, cells
// move to new items as the list scrolls, and moves to a row stay in range.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <cmath>
#include <vector>

#include "UIKitFixture.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "shell/IScrollRectSwapperCell.h"
#include "shell/ScrollRectSwapper.h"

namespace {

using engine::Input;
using engine::Vector2;

// A cell that remembers the item it was told last and how often it was told.
class RecordingCell : public engine::Behaviour, public IScrollRectSwapperCell {
 public:
  // The cast throws unless the item was stored as exactly an int, so these tests add only ints.
  void OnCellDataChanged(const std::any& data) override {
    item = std::any_cast<int>(data);
    ++deliveries;
  }
  // No item has index -1, so a cell that was never told its data fails the comparison in
  // ExpectShows.
  int item = -1;
  int deliveries = 0;
};

// Puts a swapper on a view 350 high and lets it make its cells through a counting factory. Tests
// fill the list, run a frame so that it is laid out, move the content and then compare the whole
// cell pool with the items that should be in view. With rows of 100, four rows cover the view and
// one more lies below, so at most five cells are in use in a single column.
class ScrollRectSwapperTest : public UIKitFixture {
 protected:
  void SetUp() override {
    UIKitFixture::SetUp();
    view_ = MakeImage("view", nullptr, {0, 0}, {400, 350})->gameObject();
    scroll_ = view_->AddComponent<engine::ScrollRect>();
    scroll_->SetHorizontal(false);
    content_ = MakeUI("list", view_.Get(), {0, 0}, {100, 100})->rectTransform();
    content_->SetAnchorMin({0.5f, 1});
    content_->SetAnchorMax({0.5f, 1});
    content_->SetPivot({0.5f, 1});
    content_->SetAnchoredPosition({0, 0});
    scroll_->SetContent(content_);
    swapper_ = view_->AddComponent<ScrollRectSwapper>();
    // The factory reads withReceiver_ on each call, so a test can still change it after SetUp. Its
    // count tells reused cells from new ones.
    swapper_->onCreateCellItem = [this] {
      ++made_;
      engine::GameObject* cell = MakeImage("cell", nullptr, {0, 0}, {90, 90})->gameObject();
      if (withReceiver_) cell->AddComponent<RecordingCell>();
      return cell;
    };
  }
  // Each item's value equals its index here, which lets ExpectShows compare what a cell was told
  // with its dataIndex.
  void Fill(int count) {
    std::vector<int> items(count);
    for (int i = 0; i < count; ++i) items[i] = i;
    swapper_->Add(items);
  }
  static RecordingCell* Receiver(const ScrollRectSwapper::CellBuffer& cell) {
    return cell.gameObject->GetComponent<RecordingCell>();
  }
  // The result points into the swapper's own pool, so look it up again after a frame instead of
  // keeping it. It is null when no cell in use shows the item.
  const ScrollRectSwapper::CellBuffer* CellOf(int item) const {
    for (const auto& cell : swapper_->mCellBuffer)
      if (!cell.free && cell.dataIndex == item) return &cell;
    return nullptr;
  }
  // Exactly the items first..last have a cell each, placed for their index
  // and told their own item.
  void ExpectShows(int first, int last) const {
    std::vector<int> shown, expected;
    for (const auto& cell : swapper_->mCellBuffer)
      if (!cell.free) shown.push_back(cell.dataIndex);
    // Recycling leaves the pool in no particular item order, so the indices are sorted before they
    // are compared.
    std::sort(shown.begin(), shown.end());
    for (int i = first; i <= last; ++i) expected.push_back(i);
    EXPECT_EQ(shown, expected);
    const ScrollRectSwapper& s = *swapper_;
    for (const auto& cell : s.mCellBuffer) {
      if (cell.free) continue;
      EXPECT_EQ(Receiver(cell)->item, cell.dataIndex);
      // The remainder gives the column and the quotient the row. With 3 columns, item 5 is in
      // column 2 of row 1, two widths right of the start and one height below it.
      const Vector2 at = s.mStartPosition + Vector2{s.CellWidth * static_cast<float>(cell.dataIndex % s.LineCount),
                                                    -s.CellHeight * static_cast<float>(cell.dataIndex / s.LineCount)};
      EXPECT_EQ(cell.rectTransform->anchoredPosition(), at) << "item " << cell.dataIndex;
      EXPECT_FALSE(s.mDatas[cell.dataIndex].free);
    }
  }
  // The rows a laid-out list of 10 items in this view shows at its position.
  void ExpectShowsItsPosition() const {
    // At y = 290 the top row is 2 and items 2 to 6 are expected. The limits cover a list pulled
    // above its start, where the floor is negative, and the last rows, where fewer than five
    // remain.
    const int top = static_cast<int>(std::floor(content_->anchoredPosition().y / 100));
    ExpectShows(std::max(0, top), std::min(9, top + 4));
  }

  engine::Ref<engine::GameObject> view_;
  engine::Ref<engine::ScrollRect> scroll_;
  engine::Ref<engine::RectTransform> content_;
  engine::Ref<ScrollRectSwapper> swapper_;
  bool withReceiver_ = true;
  int made_ = 0;
};

TEST_F(ScrollRectSwapperTest, CellsCoverTheViewAndOneRowBelow) {
  swapper_->CellScale = 0.5f;
  Fill(10);
  Frames(1);
  EXPECT_EQ(content_->rect().size(), Vector2(100, 1000));
  // Cell positions count from the content's centre: half of 1000 less half a row of 100 is 450.
  EXPECT_EQ(swapper_->mStartPosition, Vector2(0, 450));
  EXPECT_EQ(made_, 5);
  ExpectShows(0, 4);
  const auto* first = CellOf(0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->gameObject->transform()->parent(), content_.Get());
  EXPECT_EQ(first->gameObject->transform()->localScale(), engine::Vector3(0.5f));
  // The first row's centre sits half a row below the top of the view.
  EXPECT_FLOAT_EQ(CentreOf(first->gameObject).y, CentreOf(view_).y + 175 - 50);
  EXPECT_EQ(Errors(), 0);
}

TEST_F(ScrollRectSwapperTest, ColumnsAndTheExtraHeightShapeTheGrid) {
  swapper_->LineCount = 3;
  swapper_->CellWidth = 120;
  swapper_->ExpandSize = 40;
  Fill(7);
  Frames(1);
  // Three rows; half the extra height is a margin above the first.
  EXPECT_EQ(content_->rect().size(), Vector2(360, 340));
  // x is half a cell in from the left edge, -180 + 60. y is 170 less the margin of 20 and half a
  // row of 50.
  EXPECT_EQ(swapper_->mStartPosition, Vector2(-120, 100));
  ExpectShows(0, 6);
  EXPECT_EQ(CellOf(4)->rectTransform->anchoredPosition(), Vector2(0, 0));
  EXPECT_EQ(CellOf(6)->rectTransform->anchoredPosition(), Vector2(-120, -100));
}

TEST_F(ScrollRectSwapperTest, ScrollingOneRowMovesTheTopCellToTheNextItem) {
  Fill(10);
  Frames(1);
  const engine::GameObject* topCell = CellOf(0)->gameObject;
  // At 120 the first row has left the view completely, so its cell is free to take item 5.
  content_->SetAnchoredPosition({0, 120});
  Frames(1);
  ExpectShows(1, 5);
  EXPECT_EQ(CellOf(5)->gameObject.Get(), topCell);
  EXPECT_EQ(made_, 5);
  // Items that stayed in view are not told again.
  for (const auto& cell : swapper_->mCellBuffer) EXPECT_EQ(Receiver(cell)->deliveries, cell.dataIndex == 5 ? 2 : 1);
}

TEST_F(ScrollRectSwapperTest, DraggingTheListRecyclesItsCells) {
  // Without inertia or elastic overshoot the list moves only with the pointer, so each step can be
  // checked at a settled position.
  scroll_->SetMovementType(engine::ScrollRect::MovementType::Clamped);
  scroll_->SetInertia(false);
  Fill(10);
  Frames(1);
  const Vector2 at = CentreOf(CellOf(1)->gameObject);
  Input::PressAt(at);
  Frames(1);
  for (float dy : {20.0f, 120.0f, 220.0f, 290.0f}) {
    Input::DragTo(at + Vector2{0, dy});
    Frames(2);
    ExpectShowsItsPosition();
  }
  Input::ReleaseAt(at + Vector2{0, 290});
  Frames(2);
  EXPECT_GT(content_->anchoredPosition().y, 200);
  ExpectShowsItsPosition();
  EXPECT_EQ(made_, 5);
}

TEST_F(ScrollRectSwapperTest, AFlungListKeepsItsCellsInStepWithThePosition) {
  Fill(10);
  Frames(1);
  const Vector2 at = CentreOf(view_);
  Input::PressAt(at);
  Frames(1);
  for (int step = 1; step <= 4; ++step) {
    Input::DragTo(at + Vector2{0, 40.0f * static_cast<float>(step)});
    Frames(1);
  }
  Input::ReleaseAt(at + Vector2{0, 160});
  Frames(1);
  // The speed left after the release carries the list on; the drag covers just 160, yet the list
  // must end beyond 200.
  EXPECT_GT(scroll_->velocity().y, 0);
  Seconds(3);
  EXPECT_GT(content_->anchoredPosition().y, 200);
  ExpectShowsItsPosition();
  EXPECT_EQ(made_, 5);
}

TEST_F(ScrollRectSwapperTest, ItemsAddedToAShownListWaitForTheNextLayout) {
  Fill(3);
  Frames(1);
  ExpectShows(0, 2);
  // Only the number of items changes here. Item 3 would fit in the view, but it gets no cell even
  // after a frame.
  swapper_->Add(std::any(3));
  Frames(1);
  ExpectShows(0, 2);
  // Clearing parks the cells; refilled, the list reuses them.
  swapper_->Clear(false);
  for (const auto& cell : swapper_->mCellBuffer) {
    EXPECT_TRUE(cell.free);
    EXPECT_EQ(cell.rectTransform->anchoredPosition(), Vector2(0, 10000));
  }
  Fill(5);
  Frames(1);
  ExpectShows(0, 4);
  // Three parked cells are used again and two are new, which makes five in total.
  EXPECT_EQ(made_, 5);
}

TEST_F(ScrollRectSwapperTest, ClearingWithTheCacheDestroysTheCells) {
  Fill(3);
  Frames(1);
  // A Ref turns false once its object is destroyed, so this one shows that the old cell is really
  // gone and not just dropped from the pool.
  const engine::Ref<engine::GameObject> old = CellOf(0)->gameObject;
  swapper_->Clear(true);
  EXPECT_TRUE(swapper_->mCellBuffer.empty());
  Fill(2);
  Frames(1);
  EXPECT_FALSE(old);
  ExpectShows(0, 1);
  // Nothing is left to reuse after this kind of clearing: three cells before it and two after.
  EXPECT_EQ(made_, 5);
}

TEST_F(ScrollRectSwapperTest, ACellDestroyedElsewhereLeavesThePoolAndItsItemGetsANewOne) {
  Fill(10);
  Frames(1);
  // The cell is destroyed behind the swapper's back, so its pool still holds a dead reference when
  // the next scroll runs.
  engine::DestroyImmediate(CellOf(2)->gameObject.Get());
  content_->SetAnchoredPosition({0, 100});
  Frames(1);
  ExpectShows(1, 5);
  EXPECT_EQ(swapper_->mCellBuffer.size(), 5u);
  // Items 1, 3 and 4 keep their cells and the one from item 0 is reused, so items 2 and 5 need
  // just one new cell between them.
  EXPECT_EQ(made_, 6);
}

TEST_F(ScrollRectSwapperTest, MovingToARowStaysWithinTheList) {
  struct Case {
    int items, row;
    float y;
  };
  // 10 rows of 100 in a view of 350 can scroll 650; 2 rows cannot scroll.
  for (const Case& c : {Case{10, 3, 300}, Case{10, 20, 650}, Case{10, -2, 0}, Case{2, 1, 0}}) {
    SCOPED_TRACE(testing::Message() << c.items << " items, row " << c.row);
    swapper_->Clear(false);
    Fill(c.items);
    content_->SetAnchoredPosition({0, 0});
    // The move needs the laid-out height for its upper limit, so a frame runs first.
    Frames(1);
    swapper_->Move2Index(c.row);
    EXPECT_FLOAT_EQ(content_->anchoredPosition().y, c.y);
    Frames(1);
    // At the limit of 650 the top row is 6, and the last item cuts the expected range to 6 to 9.
    ExpectShows(static_cast<int>(c.y / 100), std::min(c.items - 1, static_cast<int>(c.y / 100) + 4));
  }
}

TEST_F(ScrollRectSwapperTest, MovingToARowStopsAFlingWithoutHoldingADrag) {
  Fill(10);
  Frames(1);
  // If the move left this speed in place, the three frames below would carry the list away from
  // 300.
  scroll_->SetVelocity({0, 3000});
  swapper_->Move2Index(3);
  Frames(3);
  EXPECT_FLOAT_EQ(content_->anchoredPosition().y, 300);
  EXPECT_FALSE(scroll_->dragging());
  ExpectShows(3, 7);
}

TEST_F(ScrollRectSwapperTest, AZeroLineCountOrCellHeightIsReportedOnceAndDoesNothing) {
  for (bool zeroLines : {true, false}) {
    SCOPED_TRACE(zeroLines ? "line count 0" : "cell height 0");
    // Errors are counted per pass; the three frames show that the report is not repeated on each
    // one.
    log_->Clear();
    swapper_->Clear(true);
    swapper_->LineCount = zeroLines ? 0 : 1;
    swapper_->CellHeight = zeroLines ? 100 : 0;
    Fill(4);
    Frames(3);
    const Vector2 before = content_->anchoredPosition();
    swapper_->Move2Index(2);
    EXPECT_EQ(content_->anchoredPosition(), before);
    EXPECT_EQ(content_->rect().size(), Vector2(100, 100));
    EXPECT_EQ(Errors(), 1);
    EXPECT_TRUE(swapper_->mCellBuffer.empty());
  }
  // The items added in the last pass are still waiting, so a valid height is enough for the next
  // frame to lay them out.
  swapper_->CellHeight = 100;
  Frames(1);
  ExpectShows(0, 3);
}

TEST_F(ScrollRectSwapperTest, ACellWithoutAReceiverOrAListWithoutAFactoryIsReported) {
  withReceiver_ = false;
  Fill(2);
  Frames(1);
  EXPECT_EQ(Errors(), 2);  // one per cell
  // A missing receiver is reported, but the cell still joins the pool.
  EXPECT_EQ(swapper_->mCellBuffer.size(), 2u);

  swapper_->Clear(true);
  swapper_->onCreateCellItem = nullptr;
  Fill(2);
  Frames(2);
  // The log was not cleared, so this is the earlier two plus a single one for the missing factory,
  // although two frames ran.
  EXPECT_EQ(Errors(), 3);
  EXPECT_TRUE(swapper_->mCellBuffer.empty());
}

}  // namespace
