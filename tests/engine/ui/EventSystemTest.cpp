// Hit-testing and pointer events, driven through Input as a player's taps
// and drags reach the UI.
#include <gtest/gtest.h>

#include "PointerRecorder.h"
#include "UIFixture.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

using Events = std::vector<std::string>;

// Each test starts with one root canvas and an empty log. Tests queue input through Input, run a
// frame so that it is handled, then compare the log or the object hit.
class EventSystemTest : public UIFixture {
 protected:
  void SetUp() override {
    UIFixture::SetUp();
    // The log is static and outlives a test, so lines left by an earlier one would otherwise show
    // up in this test's comparisons.
    PointerRecorder::log().clear();
    canvas_ = MakeCanvas();
  }
  // The screen's centre: a canvas child at (0, 0) is centred there.
  static Vector2 Centre(Vector2 offset = {0, 0}) { return Vector2(540, 960) + offset; }
  static Events& Log() { return PointerRecorder::log(); }
  // Gives null when nothing at the point takes the hit.
  GameObject* Hit(Vector2 offset = {0, 0}) const { return EventSystem::current().ObjectAt(Centre(offset)); }
  // The image is what the pointer can hit; the recorder beside it writes each event as its kind
  // and the object's name, such as "down target". The recorder is returned so that a test can read
  // the last delta.
  template <typename P>
  PointerRecorder* Recording(const std::string& name, P* parent, Vector2 centre = {0, 0}, Vector2 size = {100, 100}) {
    Image* image = MakeImage(name, parent, centre, size);
    return image->gameObject()->AddComponent<PointerRecorder>();
  }

  Canvas* canvas_ = nullptr;
};

TEST_F(EventSystemTest, HitsGoByCanvasSortingOrderThenDrawOrder) {
  Image* first = MakeImage("first", canvas_);
  Image* second = MakeImage("second", canvas_);
  EXPECT_EQ(Hit(), second->gameObject());  // later siblings are on top
  second->transform()->SetAsFirstSibling();
  EXPECT_EQ(Hit(), first->gameObject());

  Canvas* above = MakeCanvas("above", 1);
  Image* top = MakeImage("top", above);
  EXPECT_EQ(Hit(), top->gameObject());
  // 2 now beats the 1 of "above", so the canvas that was made first comes out on top.
  canvas_->SetSortingOrder(2);
  EXPECT_EQ(Hit(), first->gameObject());

  // A nested canvas sorts with its parent, unless it overrides.
  GameObject* popup = MakeUI("popup", above);
  auto* nested = popup->AddComponent<Canvas>();
  // Without the override the 5 is ignored: the popup counts with its parent's 1 and stays under
  // canvas_ at 2.
  nested->SetSortingOrder(5);
  Image* inPopup = MakeImage("inPopup", popup);
  EXPECT_EQ(Hit(), first->gameObject());
  nested->SetOverrideSorting(true);
  EXPECT_EQ(Hit(), inPopup->gameObject());

  // Every hit, top first.
  const std::vector<RaycastResult> all = EventSystem::current().RaycastAll(Centre());
  std::vector<std::string> names;
  for (const RaycastResult& r : all) names.push_back(r.gameObject->name());
  // The orders are 5, 2, 2 and 1. Within canvas_, "first" precedes "second" because "second" was
  // made the first sibling above.
  EXPECT_EQ(names, (std::vector<std::string>{"inPopup", "first", "second", "top"}));
  EXPECT_FALSE(Hit({200, 0}));
}

// The hit test walks only the canvases' trees; wherever they lie (under a
// plain object, in the survivors' scene, inside a disabled nested canvas),
// the later in the hierarchy is on top, as a walk over everything finds.
TEST_F(EventSystemTest, CanvasTreesAnywhereInTheHierarchyKeepTheirDrawOrder) {
  // Names of the objects hit at the centre, topmost first. The canvases here share one sorting
  // order, so their place in the hierarchy alone decides.
  const auto order = [] {
    std::vector<std::string> names;
    for (const RaycastResult& r : EventSystem::current().RaycastAll(Centre())) names.push_back(r.gameObject->name());
    return names;
  };
  MakeImage("first", canvas_);
  GameObject* holder = GameObject::Create("holder");
  Canvas* held = MakeCanvas("held");
  held->transform()->SetParent(holder->transform(), false);
  MakeImage("inHeld", held);
  GameObject* popup = MakeUI("popup", canvas_);
  // Disabling a nested canvas does not take its images out of the hit test; they still count as
  // part of the canvas around it.
  popup->AddComponent<Canvas>()->SetEnabled(false);
  MakeImage("inDisabled", popup);
  Frames(1);
  EXPECT_EQ(order(), (std::vector<std::string>{"inHeld", "inDisabled", "first"}));
  // The holder now comes before canvas_ among the roots, which puts its canvas underneath.
  holder->transform()->SetAsFirstSibling();
  EXPECT_EQ(order(), (std::vector<std::string>{"inDisabled", "first", "inHeld"}));
  // Surviving objects come after those of the loaded scene, so "inHeld" is on top again although
  // its holder was just made the first sibling.
  DontDestroyOnLoad(holder);
  EXPECT_EQ(order(), (std::vector<std::string>{"inHeld", "inDisabled", "first"}));
  // Unlike the nested canvas, a disabled root canvas takes its images out of the hits.
  held->SetEnabled(false);
  EXPECT_EQ(order(), (std::vector<std::string>{"inDisabled", "first"}));
}

TEST_F(EventSystemTest, OnlyActiveEnabledTargetsUnderBlockingGroupsTakeHits) {
  Image* under = MakeImage("under", canvas_);
  Image* over = MakeImage("over", canvas_);
  struct Case {
    const char* what;
    std::function<void()> change, undo;
  };
  GameObject* overObject = over->gameObject();
  auto* group = overObject->AddComponent<CanvasGroup>();
  // Each change alone must let the hit fall through to "under", and each undo must bring "over"
  // back.
  const Case cases[] = {
      {"not a raycast target", [&] { over->SetRaycastTarget(false); }, [&] { over->SetRaycastTarget(true); }},
      {"disabled", [&] { over->SetEnabled(false); }, [&] { over->SetEnabled(true); }},
      {"inactive", [&] { overObject->SetActive(false); }, [&] { overObject->SetActive(true); }},
      {"in a group that does not block", [&] { group->SetBlocksRaycasts(false); },
       [&] { group->SetBlocksRaycasts(true); }},
      {"outside its rect", [&] { over->rectTransform()->SetAnchoredPosition({0, 80}); },
       [&] { over->rectTransform()->SetAnchoredPosition({0, 0}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Besides the starting state, this checks that the previous case was fully undone; otherwise a
    // later case could pass for the wrong reason.
    EXPECT_EQ(Hit(), overObject);
    c.change();
    EXPECT_EQ(Hit(), under->gameObject());
    c.undo();
  }
  // A group that ignores its parents blocks under one that does not.
  group->SetBlocksRaycasts(false);
  GameObject* inner = MakeUI("inner", overObject);
  MakeImage("innerImage", inner);
  auto* innerGroup = inner->AddComponent<CanvasGroup>();
  // The inner group blocks by itself, but the outer group's refusal carries down to it until it
  // ignores its parents.
  EXPECT_EQ(Hit(), under->gameObject());
  innerGroup->SetIgnoreParentGroups(true);
  EXPECT_EQ(Hit()->name(), "innerImage");
  // A disabled group has no effect.
  innerGroup->SetIgnoreParentGroups(false);
  // The outer group is still set not to block, so only its being disabled lets the inner image
  // take the hit.
  group->SetEnabled(false);
  EXPECT_EQ(Hit()->name(), "innerImage");
  // A canvas without a raycaster takes no hits.
  GameObject* bare = GameObject::CreateUI("bare");
  // Order 9 would put this canvas above the rest, so a hit on "innerImage" shows that it was
  // passed over and not merely sorted below.
  bare->AddComponent<Canvas>()->SetSortingOrder(9);
  MakeImage("unseen", bare);
  EXPECT_EQ(Hit()->name(), "innerImage");
}

TEST_F(EventSystemTest, ACoverBlocksTheButtonUnderIt) {
  Image* image = MakeImage("button", canvas_);
  auto* button = image->gameObject()->AddComponent<Button>();
  int clicks = 0;
  button->onClick.Add(this, [&] { ++clicks; });
  Input::Tap(Centre());
  Frames(1);
  EXPECT_EQ(clicks, 1);

  // The cover is a later sibling the size of the screen. It has no click handler, yet it swallows
  // the tap, as the hit does not go on to what lies behind.
  Image* cover = MakeImage("cover", canvas_, {0, 0}, {1080, 1920});
  Input::Tap(Centre());
  Frames(1);
  EXPECT_EQ(clicks, 1);
  cover->SetRaycastTarget(false);
  EXPECT_TRUE(Input::Click(image->gameObject()));
  Frames(1);
  EXPECT_EQ(clicks, 2);
}

TEST_F(EventSystemTest, AClickNeedsTheReleaseOverThePressedObjectWithoutADrag) {
  Recording("target", canvas_);
  struct Case {
    const char* what;
    std::vector<Vector2> moves;
    Vector2 release;
    Events expected;
  };
  // The threshold is measured from the press, not along the path: the wobble travels about 5 + 9
  // px but is never more than 5.4 px away, so it still clicks. Once a drag has begun, coming back
  // to the start does not restore the click. A drop is logged only where a handler lies under the
  // release, hence none at (300, 0).
  const Case cases[] = {
      {"still", {}, {0, 0}, {"down target", "potential target", "up target", "click target"}},
      {"a wobble under the threshold", {{4, 3}, {-5, 2}}, {3, 0},
       {"down target", "potential target", "up target", "click target"}},
      // A release away from the press moves there first.
      {"released elsewhere", {}, {300, 0},
       {"down target", "potential target", "begin target", "drag target", "up target", "end target"}},
      {"dragged and brought back", {{30, 0}, {0, 0}}, {0, 0},
       {"down target", "potential target", "begin target", "drag target", "drag target", "up target", "drop target",
        "end target"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Log().clear();
    Input::PressAt(Centre());
    for (const Vector2& m : c.moves) Input::DragTo(Centre(m));
    Input::ReleaseAt(Centre(c.release));
    Frames(1);
    EXPECT_EQ(Log(), c.expected);
  }
}

TEST_F(EventSystemTest, ADragBeginsAtTheThresholdAndGoesToThePressingObject) {
  PointerRecorder* source = Recording("source", canvas_, {0, 0});
  Recording("other", canvas_, {300, 0});
  Input::PressAt(Centre());
  Input::DragTo(Centre({6, 0}));
  // The distance is sqrt(36 + 62.41), just short of the default threshold of 10.
  Input::DragTo(Centre({6, 7.9f}));  // 9.9 px from the press
  Frames(1);
  EXPECT_EQ(Log(), (Events{"down source", "potential source"}));
  // sqrt(36 + 64) is exactly 10, and reaching the threshold is enough.
  Input::DragTo(Centre({6, 8}));  // 10 px
  Frames(1);
  EXPECT_EQ(Log(), (Events{"down source", "potential source", "begin source", "drag source"}));
  // The delta covers the last move only, from (6, 7.9) to (6, 8), not the whole way from the
  // press.
  EXPECT_EQ(source->lastDelta.x, 0);
  EXPECT_NEAR(source->lastDelta.y, 0.1f, 1e-4f);
  Log().clear();
  // Over another object the drag stays with the source; the drop goes to
  // where it is released.
  Input::DragTo(Centre({300, 0}));
  // Releasing where the pointer already is adds no second drag. The order is fixed: up to the
  // source, drop to the object underneath, then end to the source.
  Input::ReleaseAt(Centre({300, 0}));
  Frames(1);
  EXPECT_EQ(Log(), (Events{"drag source", "up source", "drop other", "end source"}));

  // The threshold is a setting.
  EventSystem::current().pixelDragThreshold = 2;
  Log().clear();
  Input::PressAt(Centre());
  Input::DragTo(Centre({0, 2}));
  Input::ReleaseAt(Centre({0, 2}));
  Frames(1);
  EXPECT_EQ(Log(), (Events{"down source", "potential source", "begin source", "drag source", "up source", "drop source",
                           "end source"}));
}

TEST_F(EventSystemTest, EventsGoToTheNearestAncestorWithAHandlerOfTheirKind) {
  GameObject* list = MakeUI("list", canvas_, {0, 0}, {400, 400});
  list->AddComponent<PointerRecorder>();
  GameObject* cell = MakeUI("cell", list);
  // The cell handles press, click and drag itself but neither up nor drop, so those two kinds are
  // looked for further up.
  auto* forwarder = cell->AddComponent<DragForwarder>();
  forwarder->target = list;
  MakeImage("icon", cell);  // the hit: no handler of its own
  Input::PressAt(Centre());
  Input::DragTo(Centre({0, 40}));
  Input::ReleaseAt(Centre({0, 40}));
  Frames(1);
  // The cell takes the press and forwards its drags to the list; the list
  // gets no press of its own. Forwarded drags carry the same event data.
  EXPECT_EQ(Log(), (Events{"down cell", "begin list", "drag list", "drop list", "end list"}));
  Log().clear();
  Input::Tap(Centre());
  Frames(1);
  EXPECT_EQ(Log(), (Events{"down cell", "click cell"}));
  // The hierarchy helpers find the same objects.
  PointerEventData data;
  // The search starts at the icon and passes the cell, which has no up handler. The object that
  // handled the event is returned.
  EXPECT_EQ(ExecuteEvents::ExecuteHierarchy<IPointerUpHandler>(cell->transform()->GetChild(0)->gameObject(), data),
            list);
  EXPECT_EQ(ExecuteEvents::GetEventHandler<IDragHandler>(cell), cell);
  // Execute tries the given object alone and does not climb, so it reports false although the list
  // above could take a drop.
  EXPECT_FALSE(ExecuteEvents::Execute<IDropHandler>(cell, data));
}

// A button handles presses but not drags, so the press goes to the cell and the drag to the list.
// When the drag begins, the button gives up its press before the finger lifts, and the later
// release makes no click. This lets a list of buttons be scrolled without setting one off.
TEST_F(EventSystemTest, WhenAnotherObjectTakesTheDragThePressedOneIsReleasedAtOnce) {
  GameObject* list = MakeUI("list", canvas_, {0, 0}, {400, 400});
  list->AddComponent<PointerRecorder>();
  GameObject* cell = MakeImage("cell", list)->gameObject();
  auto* button = cell->AddComponent<Button>();
  int clicks = 0;
  button->onClick.Add(this, [&] { ++clicks; });
  Input::PressAt(Centre());
  Input::DragTo(Centre({0, 50}));
  Frames(1);
  EXPECT_EQ(Log(), (Events{"potential list", "begin list", "drag list"}));
  EXPECT_FALSE(button->IsPressed());
  Input::ReleaseAt(Centre({0, 50}));
  Frames(1);
  EXPECT_EQ(clicks, 0);
}

TEST_F(EventSystemTest, AButtonClicksOnlyWhileActiveEnabledAndInteractable) {
  Image* image = MakeImage("button", canvas_);
  auto* button = image->gameObject()->AddComponent<Button>();
  int clicks = 0;
  button->onClick.Add(this, [&] { ++clicks; });
  auto tap = [&] {
    Input::Tap(Centre());
    Frames(1);
  };
  // One obstacle at a time, each lifted before the next is set, so that no tap is stopped by two
  // at once.
  button->SetInteractable(false);
  tap();
  button->SetInteractable(true);
  button->SetEnabled(false);
  tap();
  button->SetEnabled(true);
  GameObject* panel = canvas_->gameObject();
  auto* group = panel->AddComponent<CanvasGroup>();
  group->SetInteractable(false);
  tap();
  EXPECT_EQ(clicks, 0);
  // The button's own flag is true here; the group above it is enough to put it in the disabled
  // state.
  EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Disabled);
  group->SetInteractable(true);
  tap();
  EXPECT_EQ(clicks, 1);
  // A right-button click is not a click.
  Input::PressAt(Centre(), 0, InputButton::Right);
  Input::ReleaseAt(Centre());
  Frames(1);
  EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, APressedButtonIsTintedThroughItsRendererColour) {
  Image* image = MakeImage("button", canvas_);
  image->SetColor(Color(1, 0, 0, 1));
  auto* button = image->gameObject()->AddComponent<Button>();
  Input::PressAt(Centre());
  // Long enough for the fade to the pressed colour to finish; the tint is not reached at once.
  Seconds(0.2f);
  EXPECT_TRUE(button->IsPressed());
  EXPECT_NEAR(image->rendererColor().r, button->colors().pressedColor.r, 1e-4f);
  // The tint is kept apart from the image's own colour, which stays as the test set it.
  EXPECT_EQ(image->color(), Color(1, 0, 0, 1));
  Input::ReleaseAt(Centre());
  Seconds(0.2f);
  // The press also selected the button, so it settles in the selected state, not the normal one.
  EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Selected);
  EXPECT_NEAR(image->rendererColor().r, button->colors().selectedColor.r, 1e-4f);
}

TEST_F(EventSystemTest, AButtonMayDestroyItselfFromItsClick) {
  Image* image = MakeImage("button", canvas_);
  auto* button = image->gameObject()->AddComponent<Button>();
  GameObject* object = image->gameObject();
  int clicks = 0;
  // The button is destroyed while it is still raising its click. Both taps are queued before a
  // frame runs, so the second must find nothing there: one click and no error logged.
  button->onClick.Add(this, [&, object] {
    ++clicks;
    DestroyImmediate(object);
  });
  Input::Tap(Centre());
  Input::Tap(Centre());
  Frames(2);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(Errors(), 0);
}

TEST_F(EventSystemTest, ClickingANamedObjectTapsTheCentreOfItsRect) {
  GameObject* panel = MakeUI("panel", canvas_, {200, -300}, {400, 400});
  Recording("ok", panel, {50, 60}, {80, 40});
  // Offsets add up through the parents: (200, -300) + (50, 60) gives (250, -240) from the screen's
  // centre, which is the pixel (790, 720).
  EXPECT_EQ(CentreOf(panel->transform()->Find("ok")->gameObject()), Centre({250, -240}));
  EXPECT_TRUE(Input::Click("Canvas/panel/ok"));
  Frames(1);
  EXPECT_EQ(Log(), (Events{"down ok", "potential ok", "up ok", "click ok"}));
  // A path that leads nowhere gives false and a warning naming it, and sends no tap.
  EXPECT_FALSE(Input::Click("Canvas/panel/missing"));
  EXPECT_TRUE(log_->Contains(LogLevel::Warning, "missing"));
}

TEST_F(EventSystemTest, InputStateFollowsTouchesButtonsAndKeysFrameByFrame) {
  Input::PressAt({10, 20});
  // The key is pressed for a single frame: down in the first frame, up in the second, neither in
  // the third.
  Input::PressKey(KeyCode::Escape);
  Frames(1);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
  Input::DragTo({15, 20});
  Frames(1);
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  // The touch moved from x = 10 to x = 15 since the frame before.
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(5, 0));
  EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
  Frames(1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_FALSE(Input::GetKeyUp(KeyCode::Escape));
  Input::ReleaseAt({15, 20});
  Frames(1);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  // An ended touch can still be read during the frame of its release and is gone in the next.
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::mousePosition(), Vector2(15, 20));
  Frames(1);
  EXPECT_EQ(Input::touchCount(), 0);

  // With multi-touch off a second finger is dropped, all of its way.
  Screen::SetMultiTouchEnabled(false);
  Recording("pad", canvas_);
  Input::PressAt(Centre(), 0);
  // If any part of the second finger got through, the log would hold another "down pad" or an "up
  // pad".
  Input::PressAt(Centre(), 1);
  Input::ReleaseAt(Centre(), 1);
  Frames(1);
  EXPECT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Log(), (Events{"down pad", "potential pad"}));
}

}  // namespace
}  // namespace engine
