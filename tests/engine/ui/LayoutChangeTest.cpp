// Layout runs only where something changed: a steady frame lays nothing out,
// and each kind of change re-lays what it affects within the frame, to the
// same placements as laying out everything.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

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
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {
namespace {

// canvas
//   panel (stretched, column)  title (text) | row (icon, label) | grid (cells) | spare (inactive)
//   badge (fitter around a row holding a text)
//   others (ten columns of two boxes, untouched by every case)
// Public: the table of changes below reaches into it.
class LayoutChangeTest : public UIFixture {
 public:
  using UIFixture::MakeUI;

  void SetUp() override {
    UIFixture::SetUp();
    canvas_ = MakeCanvas();
    panel_ = MakeUI("panel", canvas_);
    panel_->rectTransform()->SetAnchorMin({0, 0.5f});
    panel_->rectTransform()->SetAnchorMax({1, 1});
    panel_->rectTransform()->SetSizeDelta({-100, -100});
    auto* column = panel_->AddComponent<VerticalLayoutGroup>();
    column->SetChildForceExpandHeight(false);
    column->SetSpacing(10);
    title_ = MakeUI("title", panel_)->AddComponent<Text>();
    title_->SetFontSize(30);
    title_->SetText("A title");
    row_ = MakeUI("row", panel_);
    auto* rowGroup = row_->AddComponent<HorizontalLayoutGroup>();
    rowGroup->SetChildControlWidth(false);
    rowGroup->SetChildForceExpandWidth(false);
    rowGroup->SetChildForceExpandHeight(false);
    icon_ = MakeImage("icon", row_, {0, 0}, {40, 40});
    label_ = MakeUI("label", row_, {0, 0}, {200, 30})->AddComponent<Text>();
    label_->SetText("label");
    labelElement_ = label_->gameObject()->AddComponent<LayoutElement>();
    labelElement_->SetPreferredHeight(40);
    grid_ = MakeUI("grid", panel_);
    auto* gridGroup = grid_->AddComponent<GridLayoutGroup>();
    gridGroup->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    gridGroup->SetConstraintCount(3);
    for (int i = 0; i < 3; ++i) MakeUI("cell", grid_);
    spare_ = MakeUI("spare", panel_, {0, 0}, {50, 50});
    spare_->AddComponent<LayoutElement>()->SetPreferredHeight(70);
    spare_->SetActive(false);

    badge_ = MakeUI("badge", canvas_, {0, -600});
    auto* fitter = badge_->AddComponent<ContentSizeFitter>();
    fitter->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    badge_->AddComponent<HorizontalLayoutGroup>()->SetPadding({8, 8, 4, 4});
    badgeText_ = MakeUI("badgeText", badge_)->AddComponent<Text>();
    badgeText_->SetFontSize(24);
    badgeText_->SetText("3");

    GameObject* others = MakeUI("others", canvas_, {0, 700}, {1000, 200});
    others->AddComponent<HorizontalLayoutGroup>();
    for (int i = 0; i < 10; ++i) {
      GameObject* c = MakeUI("column", others);
      c->AddComponent<VerticalLayoutGroup>();
      MakeUI("box", c);
      MakeUI("box", c);
    }
    Frames(2);
  }

  long long Layouts() const { return Engine::Current().Service<CanvasUpdateRegistry>().layoutCount(); }

  // Every rect under the canvas, by path of sibling indices.
  std::map<std::vector<int>, Rect> Placements() const {
    std::map<std::vector<int>, Rect> out;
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
    for (RectTransform* rt : canvas_->gameObject()->GetComponentsInChildren<RectTransform>())
      LayoutRebuilder::MarkLayoutForRebuild(rt);
    LayoutRebuilder::ForceRebuildLayoutImmediate(canvas_->gameObject()->rectTransform());
    return Placements();
  }

  Canvas* canvas_ = nullptr;
  GameObject *panel_ = nullptr, *row_ = nullptr, *grid_ = nullptr, *spare_ = nullptr, *badge_ = nullptr;
  Text *title_ = nullptr, *label_ = nullptr, *badgeText_ = nullptr;
  Image* icon_ = nullptr;
  LayoutElement* labelElement_ = nullptr;
};

TEST_F(LayoutChangeTest, ASteadyFrameLaysOutNothing) {
  const long long before = Layouts();
  const auto placed = Placements();
  Frames(3);
  EXPECT_EQ(Layouts(), before);
  EXPECT_EQ(Placements(), placed);
  // Writing what is already there is no change either.
  row_->rectTransform()->SetSizeDelta(row_->rectTransform()->sizeDelta());
  panel_->rectTransform()->SetAnchorMax(panel_->rectTransform()->anchorMax());
  Frames(1);
  EXPECT_EQ(Layouts(), before);
}

// A change, and the object whose rect it must move.
struct Change {
  const char* name;
  std::function<void(LayoutChangeTest&)> apply;
  std::function<const GameObject*(LayoutChangeTest&)> moved;
};

class LayoutChangeKindTest : public LayoutChangeTest, public ::testing::WithParamInterface<Change> {};

TEST_P(LayoutChangeKindTest, IsLaidOutInTheSameFrameAsAFullLayout) {
  const Change& c = GetParam();
  const GameObject* moved = c.moved(*this);
  const Rect before = moved->rectTransform()->GetLocalRect();
  c.apply(*this);
  Frames(1);
  EXPECT_NE(moved->rectTransform()->GetLocalRect(), before);
  const auto incremental = Placements();
  EXPECT_EQ(FullLayout(), incremental);
}

using T = LayoutChangeTest;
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
       auto sprite = std::make_shared<Sprite>();
       sprite->name = "tall";
       sprite->rect = {0, 0, 10, 150};
       t.icon_->SetSprite(sprite);
     },
     [](T& t) { return t.grid_; }},
    {"ScreenSize", [](T&) { Screen::SetResolution(720, 1600); }, [](T& t) { return t.title_->gameObject(); }},
};
INSTANTIATE_TEST_SUITE_P(Kinds, LayoutChangeKindTest, ::testing::ValuesIn(kChanges),
                         [](const ::testing::TestParamInfo<Change>& info) { return std::string(info.param.name); });

TEST_F(LayoutChangeTest, AChangeLaysOutOnlyTheControllersThatDependOnIt) {
  const long long before = Layouts();
  label_->SetText("a longer label");
  Frames(1);
  // The row and the column it sits in, not the badge or the ten other columns.
  EXPECT_GT(Layouts(), before);
  EXPECT_LE(Layouts() - before, 4);
}

}  // namespace
}  // namespace engine
