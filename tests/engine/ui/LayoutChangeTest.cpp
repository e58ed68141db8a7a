// Layout runs only where something changed: a steady frame lays nothing out,
// and each kind of change re-lays what it affects within the frame, to the
// same placements as laying out everything.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <random>

#include "UIFixture.h"
#include "engine/core/Engine.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {
namespace {

// canvas
//   panel (stretched, column)  title (text) | row (icon, label) | grid (cells) | spare (inactive)
//   badge (fitter around a row holding a text)
//   caption (a wrapped text stretched across the screen, its height fitted)
//   others (ten columns of two boxes, untouched by every case)
// Public: the table of changes below reaches into it.
class LayoutChangeTest : public UIFixture {
 public:
  using UIFixture::MakeUI;

  // Builds the tree sketched above and lets it settle, so each test starts from a finished layout.
  // The sizes are chosen so that each case in the table moves a particular object, which makes
  // changing a number here a change to those cases too.
  void SetUp() override {
    UIFixture::SetUp();
    canvas_ = MakeCanvas();
    panel_ = MakeUI("panel", canvas_);
    panel_->rectTransform()->SetAnchorMin({0, 0.5f});
    panel_->rectTransform()->SetAnchorMax({1, 1});
    // With the anchors spread across the full width and the upper half, a size delta of -100 makes
    // the panel 100 smaller than that area on each axis. Its width therefore follows the screen,
    // which the ScreenSize case relies on.
    panel_->rectTransform()->SetSizeDelta({-100, -100});
    auto* column = panel_->AddComponent<VerticalLayoutGroup>();
    // Without expansion each child keeps the height it asks for, so a taller title or row pushes
    // down what stands below it. Many cases watch the row or the grid for exactly that.
    column->SetChildForceExpandHeight(false);
    column->SetSpacing(10);
    title_ = MakeUI("title", panel_)->AddComponent<Text>();
    title_->SetFontSize(30);
    title_->SetText("A title");
    row_ = MakeUI("row", panel_);
    auto* rowGroup = row_->AddComponent<HorizontalLayoutGroup>();
    // Children keep the width of their own rects, so the ChildSize case can widen the icon from 40
    // to 90 and push the label along.
    rowGroup->SetChildControlWidth(false);
    rowGroup->SetChildForceExpandWidth(false);
    rowGroup->SetChildForceExpandHeight(false);
    icon_ = MakeImage("icon", row_, {0, 0}, {40, 40});
    label_ = MakeUI("label", row_, {0, 0}, {200, 30})->AddComponent<Text>();
    label_->SetText("label");
    labelElement_ = label_->gameObject()->AddComponent<LayoutElement>();
    // The cases that raise, ignore or disable this element expect the grid below the row to move,
    // so 40 must differ from the height the label's text asks for by itself.
    labelElement_->SetPreferredHeight(40);
    grid_ = MakeUI("grid", panel_);
    auto* gridGroup = grid_->AddComponent<GridLayoutGroup>();
    gridGroup->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    gridGroup->SetConstraintCount(3);
    // Three cells fill one row of three columns exactly. A fourth, as in ChildAdded, starts a
    // second row and makes the grid taller.
    for (int i = 0; i < 3; ++i) MakeUI("cell", grid_);
    spare_ = MakeUI("spare", panel_, {0, 0}, {50, 50});
    spare_->AddComponent<LayoutElement>()->SetPreferredHeight(70);
    // Takes no room in the column until ChildActivated switches it on.
    spare_->SetActive(false);

    badge_ = MakeUI("badge", canvas_, {0, -600});
    auto* fitter = badge_->AddComponent<ContentSizeFitter>();
    // Both axes follow the text plus the padding of 8 + 8 across and 4 + 4 down, so a longer text
    // or another fit mode resizes the badge itself.
    fitter->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    badge_->AddComponent<HorizontalLayoutGroup>()->SetPadding({8, 8, 4, 4});
    badgeText_ = MakeUI("badgeText", badge_)->AddComponent<Text>();
    badgeText_->SetFontSize(24);
    badgeText_->SetText("3");

    caption_ = MakeUI("caption", canvas_);
    // The anchors span the bottom edge and the size delta takes off 40, so the width comes from
    // the screen while the height comes from the wrapped text. A new screen width thus changes the
    // height in a second step, within the same frame.
    caption_->rectTransform()->SetAnchorMin({0, 0});
    caption_->rectTransform()->SetAnchorMax({1, 0});
    caption_->rectTransform()->SetPivot({0.5f, 0});
    caption_->rectTransform()->SetSizeDelta({-40, 0});
    caption_->AddComponent<Text>()->SetText(std::string(60, 'w') + " a caption long enough to wrap at any width");
    caption_->AddComponent<ContentSizeFitter>()->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);

    // Eleven groups that the single changes have no reason to lay out again. They make a needless
    // full layout show up in the count.
    GameObject* others = MakeUI("others", canvas_, {0, 700}, {1000, 200});
    others->AddComponent<HorizontalLayoutGroup>();
    for (int i = 0; i < 10; ++i) {
      GameObject* c = MakeUI("column", others);
      c->AddComponent<VerticalLayoutGroup>();
      MakeUI("box", c);
      MakeUI("box", c);
    }
    // The tests read the layout count and the rects right after this, so no layout may still be
    // pending from the building above.
    Frames(2);
  }

  // A running total, so tests compare it with a value read earlier rather than with a fixed
  // number.
  long long Layouts() const { return Engine::Current().Service<CanvasUpdateRegistry>().layoutCount(); }

  // Every rect under the canvas, by path of sibling indices.
  std::map<std::vector<int>, Rect> Placements() const {
    std::map<std::vector<int>, Rect> out;
    // One path vector is shared by the whole walk: an index is pushed before going down and popped
    // after, so it is unchanged for the next sibling. In the tree built above, {0, 1, 0} is panel,
    // row, icon. Indices are used because names such as "cell" and "box" repeat. The cast requires
    // every object under the canvas to have a RectTransform.
    std::function<void(const Transform*, std::vector<int>&)> walk = [&](const Transform* t, std::vector<int>& path) {
      out[path] = static_cast<const RectTransform*>(t)->GetLocalRect();
      for (int i = 0; i < t->childCount(); ++i) {
        path.push_back(i);
        walk(t->GetChild(i), path);
        path.pop_back();
      }
    };
    std::vector<int> path;
    walk(canvas_->transform(), path);
    return out;
  }

  // What laying out every controller from scratch gives.
  std::map<std::vector<int>, Rect> FullLayout() {
    // Measured sizes are made stale first, then each rect is marked, and only then is the rebuild
    // forced. Without the first two steps the result could lean on what the incremental layout had
    // kept, and comparing the two would prove little. The tree itself is laid out again, not a
    // copy of it.
    LayoutUtility::MarkAllStale();
    for (RectTransform* rt : canvas_->gameObject()->GetComponentsInChildren<RectTransform>())
      LayoutRebuilder::MarkLayoutForRebuild(rt);
    // Works at once, so the placements can be read without running a frame.
    LayoutRebuilder::ForceRebuildLayoutImmediate(canvas_->gameObject()->rectTransform());
    return Placements();
  }

  Canvas* canvas_ = nullptr;
  GameObject *panel_ = nullptr, *row_ = nullptr, *grid_ = nullptr, *spare_ = nullptr, *badge_ = nullptr,
             *caption_ = nullptr;
  Text *title_ = nullptr, *label_ = nullptr, *badgeText_ = nullptr;
  Image* icon_ = nullptr;
  LayoutElement* labelElement_ = nullptr;
};

TEST_F(LayoutChangeTest, ASteadyFrameLaysOutNothing) {
  // SetUp has already settled the tree, so from here both the count and the rects have to stand
  // still.
  const long long before = Layouts();
  const auto placed = Placements();
  Frames(3);
  EXPECT_EQ(Layouts(), before);
  EXPECT_EQ(Placements(), placed);
  // Writing what is already there is no change either.
  row_->rectTransform()->SetSizeDelta(row_->rectTransform()->sizeDelta());
  // Like the size written above, this goes through the setter with an equal value. The count would
  // rise if a write alone, rather than a difference, asked for layout.
  panel_->rectTransform()->SetAnchorMax(panel_->rectTransform()->anchorMax());
  Frames(1);
  EXPECT_EQ(Layouts(), before);
}

// A change, and the object whose rect it must move.
struct Change {
  // Becomes the last part of the test's name, so it must be unique and made of letters, digits or
  // underscores.
  const char* name;
  // Takes the fixture as an argument because the table is built before any fixture exists.
  std::function<void(LayoutChangeTest&)> apply;
  // Often not the object that is changed: a new height for the label, for example, is seen in the
  // grid below its row.
  std::function<const GameObject*(LayoutChangeTest&)> moved;
};

// Runs the fixture's SetUp again for each entry of the table, so no case sees the tree another one
// changed.
class LayoutChangeKindTest : public LayoutChangeTest, public ::testing::WithParamInterface<Change> {};

TEST_P(LayoutChangeKindTest, IsLaidOutInTheSameFrameAsAFullLayout) {
  const Change& c = GetParam();
  // Looked up before the change, since indices may mean something else afterwards. ChildRemoved
  // destroys cell 0 and watches the object that was cell 1, which slides into the first place.
  const GameObject* moved = c.moved(*this);
  const Rect before = moved->rectTransform()->GetLocalRect();
  c.apply(*this);
  Frames(1);
  // Makes sure the change had a visible effect. Otherwise a case that alters nothing would pass
  // the comparison below without testing anything.
  EXPECT_NE(moved->rectTransform()->GetLocalRect(), before);
  // Copied before FullLayout, which lays out the same tree in place and would overwrite the
  // frame's result.
  const auto incremental = Placements();
  EXPECT_EQ(FullLayout(), incremental);
}

using T = LayoutChangeTest;
// Each entry pairs one change with an object that must end up elsewhere or with another size,
// picked where the effect arrives last: outside the changed group when the change has to travel
// upwards. The two screen entries make the same change but watch different paths, a group whose
// width follows its anchors and a text whose height follows its wrapping.
const Change kChanges[] = {
    {"GroupSetting", [](T& t) { t.row_->GetComponent<HorizontalLayoutGroup>()->SetSpacing(25); },
     [](T& t) { return t.label_->gameObject(); }},
    {"FitterSetting",
     [](T& t) { t.badge_->GetComponent<ContentSizeFitter>()->SetHorizontalFit(ContentSizeFitter::FitMode::MinSize); },
     [](T& t) { return t.badge_; }},
    {"ChildAdded", [](T& t) { t.MakeUI("cell", t.grid_); }, [](T& t) { return t.grid_; }},
    {"ChildRemoved", [](T& t) { DestroyImmediate(t.grid_->transform()->GetChild(0)->gameObject()); },
     [](T& t) { return t.grid_->transform()->GetChild(1)->gameObject(); }},
    {"ChildReordered", [](T& t) { t.label_->transform()->SetAsFirstSibling(); },
     [](T& t) { return t.icon_->gameObject(); }},
    {"ChildActivated", [](T& t) { t.spare_->SetActive(true); }, [](T& t) { return t.spare_; }},
    {"ChildDeactivated", [](T& t) { t.title_->gameObject()->SetActive(false); }, [](T& t) { return t.row_; }},
    {"ChildSize", [](T& t) { t.icon_->rectTransform()->SetSizeWithCurrentAnchors(0, 90); },
     [](T& t) { return t.label_->gameObject(); }},
    {"GroupAnchors", [](T& t) { t.panel_->rectTransform()->SetAnchorMin({0, 0}); },
     [](T& t) { return t.title_->gameObject(); }},
    {"LayoutElementValue", [](T& t) { t.labelElement_->SetPreferredHeight(120); }, [](T& t) { return t.grid_; }},
    {"LayoutElementIgnoresLayout", [](T& t) { t.labelElement_->SetIgnoreLayout(true); }, [](T& t) { return t.grid_; }},
    {"LayoutElementDisabled", [](T& t) { t.labelElement_->SetEnabled(false); }, [](T& t) { return t.grid_; }},
    {"LayoutElementAdded", [](T& t) { t.grid_->AddComponent<LayoutElement>()->SetMinHeight(400); },
     [](T& t) { return t.grid_; }},
    {"NestedGroupDisabled", [](T& t) { t.row_->GetComponent<HorizontalLayoutGroup>()->SetEnabled(false); },
     [](T& t) { return t.grid_; }},
    {"TextContent", [](T& t) { t.badgeText_->SetText("12345"); }, [](T& t) { return t.badge_; }},
    {"TextFontSize", [](T& t) { t.title_->SetFontSize(60); }, [](T& t) { return t.row_; }},
    {"ImageSprite",
     [](T& t) {
       // At 150 tall the sprite makes the icon ask for more height than the label's 40, so the row
       // grows and the grid below it moves down.
       auto sprite = std::make_shared<Sprite>();
       sprite->name = "tall";
       sprite->rect = {0, 0, 10, 150};
       t.icon_->SetSprite(sprite);
     },
     [](T& t) { return t.grid_; }},
    {"ScreenSize", [](T&) { Screen::SetResolution(720, 1600); }, [](T& t) { return t.title_->gameObject(); }},
    {"ScreenSizeRewrapsAStretchedText", [](T&) { Screen::SetResolution(720, 1600); },
     [](T& t) { return t.caption_; }},
};
// The table's names replace the default numbers, so a single case can be picked by a filter ending
// in, say, /TextContent.
INSTANTIATE_TEST_SUITE_P(Kinds, LayoutChangeKindTest, ::testing::ValuesIn(kChanges),
                         [](const ::testing::TestParamInfo<Change>& info) { return std::string(info.param.name); });

// A child's scale is not watched, yet a group that counts it gives its
// sizes afresh to a layout above that runs for another change.
TEST_F(LayoutChangeTest, AGroupCountingItsChildrensScaleIsMeasuredAfreshFromAbove) {
  // From here the row multiplies each child's height by the child's scale when it adds up its own.
  row_->GetComponent<HorizontalLayoutGroup>()->SetChildScaleHeight(true);
  Frames(1);
  const float before = row_->rectTransform()->rect().height;
  label_->transform()->SetLocalScale({1, 3, 1});
  // The new spacing is what brings the column's layout about. The scale written just before asks
  // for none, yet the row must report a height that includes it.
  panel_->GetComponent<VerticalLayoutGroup>()->SetSpacing(12);
  Frames(1);
  // The label decides the row's height, so with its preferred 40 tripled the row goes from 40 to
  // 120. This holds only while the icon asks for less than the label.
  EXPECT_EQ(row_->rectTransform()->rect().height, before * 3);
  const auto incremental = Placements();
  EXPECT_EQ(FullLayout(), incremental);
}

TEST_F(LayoutChangeTest, AChangeLaysOutOnlyTheControllersThatDependOnIt) {
  const long long before = Layouts();
  label_->SetText("a longer label");
  Frames(1);
  // The row and the column it sits in, not the badge or the ten other columns.
  EXPECT_GT(Layouts(), before);
  // The upper bound is what tells a selective layout from a full one: the eleven groups under
  // "others" would exceed it by themselves.
  EXPECT_LE(Layouts() - before, 4);
}

// Random changes of every kind to the tree above and to a random one beside
// it, a few a frame: after each frame every rect is where laying out
// everything from scratch puts it. A fitter sits only where no group sets
// its size, and code sizes or moves only rects that no group places and no
// fitter sizes, since both keep what code wrote over their result until
// that result changes.
class LayoutRandomChangeTest : public LayoutChangeTest, public ::testing::WithParamInterface<unsigned> {
 public:
  void SetUp() override {
    LayoutChangeTest::SetUp();
    // A fixed seed repeats the same choices on each run, so a failure can be replayed by running
    // the test named after its seed.
    rng_.seed(GetParam());
  }

  // Gives 0 to count - 1, both included, so count must be at least 1.
  int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(rng_); }
  float Between(float low, float high) { return std::uniform_real_distribution<float>(low, high)(rng_); }
  bool Chance(float p) { return Between(0, 1) < p; }
  template <typename T>
  T* PickOf(const std::vector<T*>& list) {
    // Null for an empty list, which also keeps Pick from being called with 0. Callers test the
    // result before using it.
    return list.empty() ? nullptr : list[static_cast<size_t>(Pick(static_cast<int>(list.size())))];
  }
  template <typename T>
  std::vector<T*> All() const {
    // Passing true takes in inactive objects as well, so something switched off can be changed
    // while hidden and switched on again later.
    return canvas_->gameObject()->GetComponentsInChildren<T>(true);
  }
  std::vector<RectTransform*> Rects() const {
    std::vector<RectTransform*> out = All<RectTransform>();
    // Relies on the search listing the object it starts from first. The canvas has to go because
    // callers deactivate, move or destroy what they pick, and read its parent.
    out.erase(out.begin());  // the canvas
    return out;
  }
  std::vector<Behaviour*> LayoutBehaviours() const {
    std::vector<Behaviour*> out = All<Behaviour>();
    // Keeps what measures or places. The interfaces are unrelated to Behaviour, so only a dynamic
    // cast can find them; other behaviours, which the layout doesn't depend on, are left out.
    std::erase_if(out, [](Behaviour* b) {
      return !dynamic_cast<ILayoutElement*>(b) && !dynamic_cast<ILayoutController*>(b);
    });
    return out;
  }
  // Placed by no group and sized by no fitter.
  static bool Free(const RectTransform* rt) {
    // The parent is used unchecked, so this is for rects from Rects(), which leaves the canvas
    // out. Only the presence of a group or fitter is asked for, not whether it is enabled, since a
    // later change may switch it on.
    return !rt->parent()->gameObject()->GetComponent<LayoutGroup>() &&
           !rt->gameObject()->GetComponent<ContentSizeFitter>();
  }
  static bool HoldsFitter(const RectTransform* rt) {
    return !rt->gameObject()->GetComponentsInChildren<ContentSizeFitter>(true).empty();
  }

  std::string Words() {
    static const char* const kWords[] = {"gold", "a", "shield", "of", "the", "dragon", "level", "up", "x3"};
    std::string out;
    // Counting down from Pick(10) to 0 gives one to ten words. Pick(9) has to match the length of
    // the table above.
    for (int i = Pick(10); i >= 0; --i) out += std::string(out.empty() ? "" : " ") + kWords[Pick(9)];
    return out;
  }
  std::shared_ptr<Sprite> MakeSprite() {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = "random";
    // Whole-numbered sides from 5 to 119.
    sprite->rect = {0, 0, std::floor(Between(5, 120)), std::floor(Between(5, 120))};
    return sprite;
  }

  // A leaf of a random kind: a text, a layout element, an image, or a rect
  // holding a text stretched across it whose fitter sets its height.
  void AddLeaf(GameObject* parent) {
    GameObject* leaf = MakeUI("leaf", parent, {Between(-50, 50), Between(-50, 50)}, {Between(10, 80), Between(10, 80)});
    switch (Pick(4)) {
      case 0:
        leaf->AddComponent<Text>()->SetText(Words());
        break;
      case 1: {
        auto* element = leaf->AddComponent<LayoutElement>();
        element->SetPreferredWidth(Between(0, 120));
        element->SetFlexibleHeight(Chance(0.5f) ? 1.0f : -1.0f);
        break;
      }
      case 2:
        leaf->AddComponent<Image>()->SetSprite(MakeSprite());
        break;
      default: {
        // The text goes into a child because the leaf's own parent may be a group, while the leaf
        // has none: its fitter is then alone in setting the height. Hung from the top edge with a
        // size delta of -10, it is 50 wide in a leaf 60 wide and grows downwards.
        RectTransform* text = MakeUI("stretchedText", leaf)->rectTransform();
        text->SetAnchorMin({0, 1});
        text->SetAnchorMax({1, 1});
        text->SetPivot({0.5f, 1});
        text->SetSizeDelta({-10, 0});
        text->gameObject()->AddComponent<Text>()->SetText(Words());
        text->gameObject()->AddComponent<ContentSizeFitter>()->SetVerticalFit(
            ContentSizeFitter::FitMode::PreferredSize);
      }
    }
  }
  // Goes down until depth runs out, or stops early with a leaf three times in ten. A branch gets
  // one to four children, so depth 3 gives at most 4 * 4 * 4 = 64 leaves.
  void AddBranch(GameObject* parent, int depth) {
    if (depth == 0 || Chance(0.3f)) return AddLeaf(parent);
    GameObject* branch = MakeUI("branch", parent, {0, 0}, {Between(100, 400), Between(100, 400)});
    // One branch in five is a grid; the second draw splits the rest evenly, two in five each for
    // rows and columns.
    if (Chance(0.2f)) {
      auto* grid = branch->AddComponent<GridLayoutGroup>();
      grid->SetCellSize({Between(20, 60), Between(20, 60)});
    } else if (Chance(0.5f)) {
      branch->AddComponent<HorizontalLayoutGroup>()->SetSpacing(Between(0, 10));
    } else {
      branch->AddComponent<VerticalLayoutGroup>()->SetChildForceExpandHeight(Chance(0.5f));
    }
    for (int i = Pick(4); i >= 0; --i) AddBranch(branch, depth - 1);
  }

  // One random change; its name, for the failure message.
  std::string Change() {
    // Cases 0 to 11 and the default make thirteen, so a new case needs a higher count here. The
    // name is returned even when nothing suitable was picked, so a failure message can list a
    // change that did nothing.
    switch (Pick(13)) {
      case 0:
        if (auto* g = PickOf(All<HorizontalOrVerticalLayoutGroup>())) {
          switch (Pick(6)) {
            case 0: g->SetSpacing(Between(0, 20)); break;
            case 1: g->SetPadding({Pick(20), Pick(20), Pick(20), Pick(20)}); break;
            case 2: g->SetChildControlWidth(!g->childControlWidth()); break;
            case 3: g->SetChildControlHeight(!g->childControlHeight()); break;
            case 4: g->SetChildForceExpandWidth(!g->childForceExpandWidth()); break;
            default: g->SetChildAlignment(static_cast<TextAnchor>(Pick(9)));
          }
        }
        return "group setting";
      case 1:
        if (auto* g = PickOf(All<GridLayoutGroup>())) {
          if (Chance(0.5f)) g->SetCellSize({Between(10, 80), Between(10, 80)});
          else g->SetConstraint(static_cast<GridLayoutGroup::Constraint>(Pick(3)));
        }
        return "grid setting";
      case 2:
        if (auto* e = PickOf(All<LayoutElement>())) {
          // Three times in ten the value is -1 instead of a size. As a flexible width it is passed
          // on unscaled, while sizes are divided by 50 to give weights from 0 to 3.
          const float v = Chance(0.3f) ? -1.0f : Between(0, 150);
          switch (Pick(6)) {
            case 0: e->SetMinWidth(v); break;
            case 1: e->SetPreferredWidth(v); break;
            case 2: e->SetPreferredHeight(v); break;
            case 3: e->SetFlexibleWidth(v < 0 ? v : v / 50); break;
            case 4: e->SetLayoutPriority(Pick(3)); break;
            default: e->SetIgnoreLayout(Chance(0.3f));
          }
        }
        return "element value";
      case 3:
        if (auto* t = PickOf(All<Text>())) {
          if (Chance(0.6f)) t->SetText(Words());
          else if (Chance(0.5f)) t->SetFontSize(10 + Pick(30));
          else t->SetHorizontalOverflow(Chance(0.5f) ? HorizontalWrapMode::Wrap : HorizontalWrapMode::Overflow);
        }
        return "text";
      case 4:
        // Flips the object's own flag, even when an inactive parent already hides it.
        if (auto* rt = PickOf(Rects())) rt->gameObject()->SetActive(!rt->gameObject()->activeSelf());
        return "activation";
      case 5:
        if (auto* b = PickOf(LayoutBehaviours())) b->SetEnabled(!b->enabled());
        return "enabled";
      case 6:
        if (auto* rt = PickOf(Rects())) rt->SetSiblingIndex(Pick(rt->parent()->childCount()));
        return "order";
      case 7: {
        RectTransform* moved = PickOf(Rects());
        RectTransform* to = PickOf(All<RectTransform>());
        // The new parent must not lie inside the moved branch, which would close a loop. An object
        // with a fitter stays where it is, since it could land in a group that sets its size too.
        if (moved && to && !to->IsChildOf(moved) && !moved->gameObject()->GetComponent<ContentSizeFitter>())
          moved->SetParent(to, false);
        return "parent";
      }
      case 8:
        if (auto* rt = PickOf(All<RectTransform>()); rt && !rt->gameObject()->GetComponent<ContentSizeFitter>())
          AddLeaf(rt->gameObject());
        return "child added";
      case 9:
        // Only childless objects without a fitter go. Afterwards fixture members such as label_
        // may point to a destroyed object, so this test reaches the tree through canvas_ alone.
        if (auto* rt = PickOf(Rects()); rt && !HoldsFitter(rt) && rt->childCount() == 0)
          DestroyImmediate(rt->gameObject());
        return "child removed";
      case 10:
        if (auto* rt = PickOf(Rects()); rt && Free(rt)) {
          // The anchors below are built as the minimum plus 0 or 0.5 on each axis, so the maximum
          // never falls under the minimum.
          if (Chance(0.5f)) rt->SetSizeDelta({Between(-50, 300), Between(-50, 300)});
          else if (Chance(0.5f)) rt->SetAnchorMax(rt->anchorMin() + Vector2(Pick(2) * 0.5f, Pick(2) * 0.5f));
          else rt->SetAnchoredPosition({Between(-100, 100), Between(-100, 100)});
        }
        return "free rect";
      case 11:
        // Widths of 600, 900 or 1200 with heights of 1200, 1500 or 1800.
        Screen::SetResolution(600 + Pick(3) * 300, 1200 + Pick(3) * 300);
        return "screen";
      default:
        if (auto* i = PickOf(All<Image>())) i->SetSprite(Chance(0.8f) ? MakeSprite() : nullptr);
        return "sprite";
    }
  }

  // The first rect placed differently, by path of sibling indices.
  static std::string Difference(const std::map<std::vector<int>, Rect>& a, const std::map<std::vector<int>, Rect>& b) {
    // The map orders a path before the longer ones that begin with it, so a parent is reported
    // ahead of its children and the message points near the cause. Only paths in the first map are
    // looked up; both maps normally describe the same tree.
    for (const auto& [path, rect] : a)
      if (auto it = b.find(path); it == b.end() || it->second != rect) {
        std::string out = "\nfirst differing rect at";
        for (int i : path) out += " " + std::to_string(i);
        // A path that is absent from the second map is printed as an empty rect.
        const Rect other = it == b.end() ? Rect{} : it->second;
        return out + ": " + std::to_string(rect.x) + " " + std::to_string(rect.y) + " " + std::to_string(rect.width) +
               " " + std::to_string(rect.height) + " against " + std::to_string(other.x) + " " +
               std::to_string(other.y) + " " + std::to_string(other.width) + " " + std::to_string(other.height);
      }
    return "";
  }

  std::mt19937 rng_;
};

TEST_P(LayoutRandomChangeTest, LaysOutEachFrameAsAFullLayout) {
  GameObject* random = MakeUI("random", canvas_, {0, -200}, {800, 900});
  random->AddComponent<VerticalLayoutGroup>();
  for (int i = 0; i < 4; ++i) AddBranch(random, 3);
  Frames(1);
  ASSERT_EQ(Placements(), FullLayout());
  for (int frame = 0; frame < 150; ++frame) {
    std::string changes;
    // One to three changes are gathered before a single frame, so they can affect each other
    // within one layout.
    for (int i = Pick(3); i >= 0; --i) changes += Change() + ", ";
    Frames(1);
    const auto incremental = Placements();
    const auto full = FullLayout();
    // Stops at the first bad frame, because the following ones build on its tree. The message is
    // put together only on failure.
    ASSERT_EQ(incremental, full) << "frame " << frame << " after " << changes << Difference(incremental, full);
  }
}
// The end of the range is excluded, so the seeds are 1 to 6.
INSTANTIATE_TEST_SUITE_P(Seeds, LayoutRandomChangeTest, ::testing::Range(1u, 7u),
                         [](const auto& info) -> std::string { return "Seed" + std::to_string(info.param); });

}  // namespace
}  // namespace engine
