// Layout groups, the content size fitter and layout elements, applied in
// the frame's late pass or at once on request.
#include <gtest/gtest.h>

#include "UIFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {
namespace {

// Each test gets a canvas of its own and works out the expected rects by hand. A rect's x and y
// are its left and lower edges, with y pointing up from the parent's pivot.
class LayoutTest : public UIFixture {
 protected:
  void SetUp() override {
    UIFixture::SetUp();
    canvas_ = MakeCanvas();
  }
  GameObject* Box(GameObject* parent, const std::string& name, Vector2 size) {
    return MakeUI(name, parent, {0, 0}, size);
  }
  // A child's rect in its parent's space.
  static Rect Placed(const GameObject* child) { return child->rectTransform()->GetLocalRect(); }

  Canvas* canvas_ = nullptr;
};

TEST_F(LayoutTest, AVerticalGroupStacksItsChildrenInsideThePadding) {
  GameObject* column = MakeUI("column", canvas_, {0, 0}, {300, 500});  // x -150..150, y -250..250
  auto* group = column->AddComponent<VerticalLayoutGroup>();
  group->SetPadding({10, 0, 20, 0});
  group->SetSpacing(5);
  // With control and expansion off on both axes the children keep their own sizes, and the group
  // only positions them.
  group->SetChildControlWidth(false);
  group->SetChildControlHeight(false);
  group->SetChildForceExpandWidth(false);
  group->SetChildForceExpandHeight(false);
  GameObject* a = Box(column, "a", {100, 50});
  GameObject* b = Box(column, "b", {120, 60});
  GameObject* hidden = Box(column, "hidden", {10, 10});
  hidden->SetActive(false);
  GameObject* c = Box(column, "c", {80, 40});
  EXPECT_EQ(Placed(a), (Rect{-50, -25, 100, 50}));  // not before the layout runs
  Frames(1);
  // Left edge: -150 + 10 = -140. The first top edge is 250 - 20 = 230, so the lower edge is 230 -
  // 50 = 180.
  EXPECT_EQ(Placed(a), (Rect{-140, 180, 100, 50}));
  EXPECT_EQ(Placed(b), (Rect{-140, 115, 120, 60}));
  // b ends at 115, so c lies at 115 - 5 - 40 = 70. The hidden child between them takes neither
  // height nor spacing.
  EXPECT_EQ(Placed(c), (Rect{-140, 70, 80, 40}));
  // Centred: the block of children in the middle, each centred across.
  group->SetChildAlignment(TextAnchor::MiddleCenter);
  Frames(1);
  const float block = 50 + 60 + 40 + 2 * 5;
  // The block is 160 tall and 480 is available, so half of the spare 320 goes above it: top = 230
  // - 160 = 70. Across, the space from -140 to 150 has its middle at 5, which puts a at 5 - 50 =
  // -45.
  const float top = 250 - 20 - (500 - 20 - block) / 2;
  EXPECT_EQ(Placed(a), (Rect{-45, top - 50, 100, 50}));
  EXPECT_EQ(Placed(c), (Rect{-35, top - block, 80, 40}));
  // The group asks for its children's room.
  EXPECT_EQ(group->preferredSize(1), 20 + block);
  // Axis 0 is the width: the widest child counts, not the sum, plus the left padding.
  EXPECT_EQ(group->preferredSize(0), 10 + 120);
}

TEST_F(LayoutTest, AHorizontalGroupSharesTheRoomByPreferredAndFlexibleSizes) {
  GameObject* row = MakeUI("row", canvas_, {0, 0}, {400, 100});  // x -200..200
  auto* group = row->AddComponent<HorizontalLayoutGroup>();
  group->SetPadding({10, 10, 5, 5});
  group->SetSpacing(20);
  // Otherwise the fixed child would also get a share of the spare width.
  group->SetChildForceExpandWidth(false);
  GameObject* fixed = Box(row, "fixed", {0, 0});
  auto* fixedSize = fixed->AddComponent<LayoutElement>();
  fixedSize->SetPreferredWidth(100);
  GameObject* stretch = Box(row, "stretch", {0, 0});
  auto* stretchSize = stretch->AddComponent<LayoutElement>();
  stretchSize->SetPreferredWidth(50);
  stretchSize->SetFlexibleWidth(1);
  Frames(1);
  // The flexible child takes the room left over: 380 - 20 - 100 - 50.
  EXPECT_EQ(Placed(fixed), (Rect{-190, -45, 100, 90}));
  // The 210 left over joins the preferred 50 to make 260. The child starts at -190 + 100 + 20 =
  // -70 and ends at 190, the right padding's edge.
  EXPECT_EQ(Placed(stretch), (Rect{-70, -45, 260, 90}));
  // An ignored child is left alone and takes no room.
  stretchSize->SetIgnoreLayout(true);
  stretch->rectTransform()->SetSizeDelta({10, 10});
  Frames(1);
  EXPECT_EQ(Placed(fixed), (Rect{-190, -45, 100, 90}));
  // 10 + 100 + 10: without the ignored child there is no spacing either.
  EXPECT_EQ(group->preferredSize(0), 120);
}

TEST_F(LayoutTest, AGridFillsRowsOfFixedColumns) {
  GameObject* grid = MakeUI("grid", canvas_, {0, 0}, {320, 400});  // x -160..160, y -200..200
  auto* layout = grid->AddComponent<GridLayoutGroup>();
  layout->SetCellSize({100, 80});
  layout->SetSpacing({10, 20});
  layout->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
  layout->SetConstraintCount(3);
  std::vector<GameObject*> cells;
  // The cells' own size of 5 by 5 must not show in the results, since the grid imposes its cell
  // size.
  for (int i = 0; i < 7; ++i) cells.push_back(Box(grid, "cell" + std::to_string(i), {5, 5}));
  Frames(1);
  // Three columns with two gaps take 320, the full width, so the first cell touches the left edge.
  EXPECT_EQ(Placed(cells[0]), (Rect{-160, 120, 100, 80}));
  EXPECT_EQ(Placed(cells[4]), (Rect{-50, 20, 100, 80}));  // column 1, row 1
  // Index 6 is column 0 of row 2: 200 - 2 * (80 + 20) - 80 = -80.
  EXPECT_EQ(Placed(cells[6]), (Rect{-160, -80, 100, 80}));
  EXPECT_EQ(layout->preferredSize(1), 3 * 80 + 2 * 20);
  // From the lower right corner, filled down the columns.
  layout->SetStartCorner(GridLayoutGroup::Corner::LowerRight);
  layout->SetStartAxis(GridLayoutGroup::Axis::Vertical);
  Frames(1);
  // The three rows still hang from the top, so the lowest one is at 200 - 280 = -80, and the last
  // column starts at -160 + 220 = 60. The next cells go up by 100, and after three of them one
  // column to the left.
  EXPECT_EQ(Placed(cells[0]), (Rect{60, -80, 100, 80}));
  EXPECT_EQ(Placed(cells[1]), (Rect{60, 20, 100, 80}));
  EXPECT_EQ(Placed(cells[3]), (Rect{-50, -80, 100, 80}));
}

TEST_F(LayoutTest, AFitterSizesContentToItsGroupAndTexts) {
  GameObject* content = MakeUI("content", canvas_, {0, 0}, {300, 10});
  content->rectTransform()->SetPivot({0.5f, 1});
  auto* group = content->AddComponent<VerticalLayoutGroup>();
  group->SetSpacing(10);
  group->SetChildForceExpandHeight(false);
  // The height depends on how the texts wrap, so their width has to be settled before their
  // heights are read, all within one frame.
  content->AddComponent<ContentSizeFitter>()->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
  auto addLine = [&](const std::string& s) {
    Text* t = Box(content, "line", {0, 0})->AddComponent<Text>();
    t->SetFontSize(20);
    t->SetText(s);
    return t;
  };
  Text* first = addLine("A short line");
  Text* second = addLine("A line long enough that it wraps in a three hundred unit wide column of text");
  Frames(1);
  EXPECT_EQ(second->rectTransform()->rect().width, 300);
  EXPECT_GT(second->preferredHeight(), first->preferredHeight() * 1.5f);
  // Two lines with one gap between them, and no padding.
  const float height = first->preferredHeight() + 10 + second->preferredHeight();
  EXPECT_NEAR(content->rectTransform()->rect().height, height, 1e-3f);
  addLine("one more");
  Frames(1);
  // The new line is short and has the same font size, so it is as tall as the first and adds one
  // more gap.
  EXPECT_NEAR(content->rectTransform()->rect().height, height + 10 + first->preferredHeight(), 1e-3f);
}

TEST_F(LayoutTest, AChildMovedByCodeStaysUntilItsPlacementChanges) {
  GameObject* column = MakeUI("column", canvas_, {0, 0}, {200, 400});
  auto* group = column->AddComponent<VerticalLayoutGroup>();
  group->SetChildControlHeight(false);
  group->SetChildForceExpandHeight(false);
  GameObject* a = Box(column, "a", {50, 50});
  GameObject* b = Box(column, "b", {50, 50});
  Frames(1);
  const Rect placed = Placed(a);
  a->rectTransform()->SetAnchoredPosition(a->rectTransform()->anchoredPosition() + Vector2(30, 0));
  // The group's own result for the child is unchanged, so neither frame writes over the move.
  Frames(2);
  EXPECT_EQ(Placed(a).x, placed.x + 30);
  // A change of the layout places it again.
  b->rectTransform()->SetSizeDelta({50, 80});
  // The taller b stands below a and wouldn't shift it. The top padding does, by 10, and the shift
  // of 30 made by code is lost with it.
  group->SetPadding({0, 0, 10, 0});
  Frames(1);
  EXPECT_EQ(Placed(a), (Rect{placed.x, placed.y - 10, placed.width, placed.height}));
  // Or a request, at once.
  a->rectTransform()->SetAnchoredPosition({0, 0});
  // The mark comes first: the child was moved by code while the computed placement stayed the
  // same, so the forced rebuild needs to be told to write it again.
  LayoutRebuilder::MarkLayoutForRebuild(a->rectTransform());
  LayoutRebuilder::ForceRebuildLayoutImmediate(column->rectTransform());
  EXPECT_EQ(Placed(a), (Rect{placed.x, placed.y - 10, placed.width, placed.height}));
}

}  // namespace
}  // namespace engine
