// Toggles, sliders and input fields operated through the event system.
#include <gtest/gtest.h>

#include "UIFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {
namespace {

// Each test starts with an empty canvas and aims input by offsets from the screen's centre, the
// same numbers it passes as widget centres.
class WidgetsTest : public UIFixture {
 protected:
  void SetUp() override {
    UIFixture::SetUp();
    canvas_ = MakeCanvas();
  }
  // Half of 1080 x 1920 is (540, 960), so the offset {50, 0} becomes the screen point (590, 960).
  static Vector2 At(Vector2 offset) { return Vector2(540, 960) + offset; }
  // The frame after the tap lets the event system deliver it before the test checks anything.
  void Tap(Vector2 offset) {
    Input::Tap(At(offset));
    Frames(1);
  }
  // The mark is a child of the box, centred on it, and is handed over as the graphic whose alpha
  // the toggle drives.
  Toggle* MakeToggle(const std::string& name, Vector2 centre) {
    Image* box = MakeImage(name, canvas_, centre, {60, 60});
    auto* toggle = box->gameObject()->AddComponent<Toggle>();
    toggle->SetGraphic(MakeImage(name + "Mark", box, {0, 0}, {40, 40}));
    return toggle;
  }

  Canvas* canvas_ = nullptr;
};

TEST_F(WidgetsTest, ATogglesClickFlipsItAndItsCheckMarkFollows) {
  Toggle* toggle = MakeToggle("sound", {0, 0});
  std::vector<bool> changes;
  toggle->onValueChanged.Add(this, [&](bool on) { changes.push_back(on); });
  EXPECT_TRUE(toggle->isOn());
  Tap({0, 0});
  // The alpha is compared exactly with 0 and later 1, so the mark's fade must be over by then.
  Seconds(0.2f);
  EXPECT_FALSE(toggle->isOn());
  EXPECT_EQ(toggle->graphic()->rendererColor().a, 0);
  Tap({0, 0});
  Seconds(0.2f);
  EXPECT_EQ(toggle->graphic()->rendererColor().a, 1);
  // The silent setter changes the state, yet the list must still hold just the two taps.
  toggle->SetIsOnWithoutNotify(false);
  EXPECT_EQ(changes, (std::vector<bool>{false, true}));
}

TEST_F(WidgetsTest, AToggleGroupKeepsOneOn) {
  GameObject* row = MakeUI("row", canvas_, {0, 0}, {400, 100});
  auto* group = row->AddComponent<ToggleGroup>();
  Toggle* a = MakeToggle("a", {-100, 0});
  Toggle* b = MakeToggle("b", {100, 0});
  // Both toggles start on, so the second to join turns the first off. The listeners are added
  // afterwards and don't count that.
  a->SetGroup(group);
  b->SetGroup(group);
  EXPECT_TRUE(b->isOn());
  EXPECT_FALSE(a->isOn());
  int changes = 0;
  a->onValueChanged.Add(this, [&](bool) { ++changes; });
  b->onValueChanged.Add(this, [&](bool) { ++changes; });
  // One tap makes two changes: a turns on and the group turns b off.
  Tap({-100, 0});
  EXPECT_TRUE(a->isOn());
  EXPECT_FALSE(b->isOn());
  EXPECT_EQ(changes, 2);
  // The last one on stays on, without a change reported.
  Tap({-100, 0});
  EXPECT_TRUE(a->isOn());
  EXPECT_EQ(changes, 2);
  // Once switching off is allowed, the same tap that did nothing above leaves the group with none
  // on.
  group->SetAllowSwitchOff(true);
  Tap({-100, 0});
  EXPECT_FALSE(a->isOn());
  EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(WidgetsTest, ASliderTakesItsValueFromWhereItIsPressedAndDragged) {
  // The track spans -100 to 100, so a press at x gives (x + 100) / 200: 50 gives 150 / 200 = 0.75.
  Image* track = MakeImage("track", canvas_, {0, 0}, {200, 20});
  auto* slider = track->gameObject()->AddComponent<Slider>();
  GameObject* fill = MakeUI("fill", track);
  GameObject* handle = MakeImage("handle", track, {0, 0}, {20, 30})->gameObject();
  slider->SetFillRect(fill->rectTransform());
  slider->SetHandleRect(handle->rectTransform());
  std::vector<float> values;
  slider->onValueChanged.Add(this, [&](float v) { values.push_back(v); });

  Tap({50, 0});  // three quarters along
  EXPECT_FLOAT_EQ(slider->value(), 0.75f);
  // The fill follows through its right anchor and the handle through its left one, both at the
  // normalised value.
  EXPECT_FLOAT_EQ(fill->rectTransform()->anchorMax().x, 0.75f);
  EXPECT_FLOAT_EQ(handle->rectTransform()->anchorMin().x, 0.75f);
  // A drag follows at once, with no threshold, and stops at the ends.
  Input::PressAt(At({50, 0}));
  // Four pixels are enough to move it: 154 / 200 = 0.77.
  Input::DragTo(At({54, 0}));
  Frames(1);
  EXPECT_FLOAT_EQ(slider->value(), 0.77f);
  // 400 would give 500 / 200 = 2.5, which is held to 1.
  Input::DragTo(At({400, 0}));
  Input::ReleaseAt(At({400, 0}));
  Frames(1);
  EXPECT_EQ(slider->value(), 1);
  // The press at 50 repeats the value 0.75 and the release repeats 1, so neither adds an entry.
  EXPECT_EQ(values, (std::vector<float>{0.75f, 0.77f, 1}));

  slider->SetMinValue(10);
  slider->SetMaxValue(20);
  slider->SetWholeNumbers(true);
  // 66 / 200 = 0.33 of the range 10 to 20 is 13.3, rounded to 13.
  Tap({-34, 0});  // a third along
  EXPECT_EQ(slider->value(), 13);
  slider->SetDirection(Slider::Direction::RightToLeft);
  // The same point counted from the right is 0.67, so 16.7 rounds to 17.
  Tap({-34, 0});
  EXPECT_EQ(slider->value(), 17);
  slider->SetInteractable(false);
  Tap({90, 0});
  EXPECT_EQ(slider->value(), 17);
}

TEST_F(WidgetsTest, AnInputFieldTakesTypingWhileFocused) {
  Image* box = MakeImage("name", canvas_, {0, 0}, {300, 60});
  auto* field = box->gameObject()->AddComponent<InputField>();
  Text* label = MakeUI("label", box)->AddComponent<Text>();
  field->SetTextComponent(label);
  field->SetCharacterLimit(8);
  std::vector<std::string> ended;
  field->onEndEdit.Add(this, [&](const std::string& t) { ended.push_back(t); });
  // Text typed while nothing is focused is dropped, not kept for the field that gets focus later.
  Input::TypeText("ignored");
  Frames(1);
  EXPECT_EQ(field->text(), "");

  Tap({0, 0});
  EXPECT_TRUE(field->isFocused());
  EXPECT_EQ(EventSystem::current().currentSelectedGameObject(), box->gameObject());
  Input::TypeText("hello");
  Frames(1);
  // Five characters are in and the limit is eight, so just " wo" of this text fits.
  Input::TypeText(" world");
  Frames(1);
  EXPECT_EQ(field->text(), "hello wo");
  EXPECT_EQ(label->text(), "hello wo");
  Input::PressKey(KeyCode::Backspace);
  Frames(1);
  EXPECT_EQ(field->text(), "hello w");
  Input::PressKey(KeyCode::Return);
  Frames(1);
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ended, (std::vector<std::string>{"hello w"}));

  // Pressing elsewhere ends an edit too; Escape restores the text.
  Tap({0, 0});
  Input::TypeText("!");
  Frames(1);
  // The box reaches 30 above its centre, so 400 up is well outside it.
  Tap({0, 400});
  EXPECT_EQ(ended.back(), "hello w!");
  Tap({0, 0});
  Input::TypeText("??");
  // The typing and Escape fall in the same frame, and the restore must still cover those
  // characters.
  Input::PressKey(KeyCode::Escape);
  Frames(1);
  EXPECT_EQ(field->text(), "hello w!");

  field->SetContentType(InputField::ContentType::IntegerNumber);
  // The letter, the second minus and the point are dropped. The limit of eight still holds, so it
  // must count what is left (seven characters) and not the nine passed in; cutting first would
  // lose the 5.
  field->SetText("-12a3-4.5");
  EXPECT_EQ(field->text(), "-12345");
}

}  // namespace
}  // namespace engine
