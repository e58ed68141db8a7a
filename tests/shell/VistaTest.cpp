// The pointer relay driven by presses and drags, the atlas cache, the shared
// materials and the underline effect.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UIKitFixture.h"
#include "engine/ui/Input.h"
#include "engine/ui/Text.h"
#include "shell/VistaAtlas.h"
#include "shell/VistaEvent.h"
#include "shell/VistaMaterial.h"
#include "shell/VistaUnderLine.h"

namespace {

using engine::Input;
using engine::InputButton;
using engine::PointerEventData;
using engine::Vector2;

class VistaEventTest : public UIKitFixture {
 protected:
  // Gives the relay a large image to receive presses and subscribes to its events. Each handler
  // appends a word to seen_, so a test can compare which events came and in what order.
  void SetUp() override {
    UIKitFixture::SetUp();
    engine::GameObject* area = MakeImage("touchArea", nullptr, {0, 0}, {800, 800})->gameObject();
    relay_ = area->AddComponent<VistaEvent>();
    // The inner lambda copies what, because the parameter is gone by the time an event fires. The
    // pointer stays valid since string literals are passed.
    auto record = [this](const char* what) { return [this, what](PointerEventData&) { seen_.push_back(what); }; };
    relay_->onPointerDown.Add(this, record("down"));
    relay_->onPointerDownWithSender.Add(this, [this](PointerEventData&, VistaEvent* sender) {
      seen_.push_back(sender == relay_.Get() ? "downWithSender" : "wrong sender");
    });
    relay_->onBeginDrag.Add(this, record("begin"));
    relay_->onDrag.Add(this, record("drag"));
    relay_->onEndDrag.Add(this, record("end"));
    relay_->onPointerUp.Add(this, record("up"));
    relay_->onClick.Add(this, record("click"));
    centre_ = CentreOf(area);
  }
  engine::Ref<VistaEvent> relay_;
  std::vector<std::string> seen_;
  Vector2 centre_;
};

TEST_F(VistaEventTest, ATapClicks) {
  Input::Tap(centre_);
  Frames(1);
  // The plain down event comes before the one that carries the sender, and the click comes last,
  // after the release.
  EXPECT_EQ(seen_, (std::vector<std::string>{"down", "downWithSender", "up", "click"}));
}

TEST_F(VistaEventTest, ADragPastTheThresholdCancelsTheClick) {
  Input::PressAt(centre_);
  Frames(1);
  // A move of 40 pixels is enough to count as a drag. It stays inside the 800 x 800 area, so the
  // missing click comes from the drag and not from releasing outside.
  Input::DragTo(centre_ + Vector2{0, 40});
  Frames(1);
  Input::ReleaseAt(centre_ + Vector2{0, 40});
  Frames(1);
  // On release the up event comes before the end of the drag, so a handler for up runs while the
  // drag has not yet been reported as ended.
  EXPECT_EQ(seen_, (std::vector<std::string>{"down", "downWithSender", "begin", "drag", "up", "end"}));
  // The flag outlives the release, so it can still be read once the gesture is over.
  EXPECT_TRUE(relay_->mIsMoved);
}

TEST_F(VistaEventTest, OtherButtonsAreIgnored) {
  Input::PressAt(centre_, 0, InputButton::Right);
  Frames(1);
  Input::ReleaseAt(centre_, 0);
  Frames(1);
  EXPECT_TRUE(seen_.empty());
}

class VistaAssetsTest : public UIKitFixture {};

TEST_F(VistaAssetsTest, TheAtlasCacheKeepsHitsAndMisses) {
  const auto button = VistaAtlas::GetSprite("btn_green");
  ASSERT_TRUE(button);
  EXPECT_EQ(button->name, "btn_green");
  EXPECT_EQ(VistaAtlas::GetSprite("btn_green"), button);
  EXPECT_FALSE(VistaAtlas::GetSprite("no_such_sprite"));
  EXPECT_FALSE(VistaAtlas::GetSprite("no_such_sprite"));
  const auto& cached = VistaAtlas::atlas.at(VistaAtlas::AtlasType::game).sprites;
  // Four lookups leave two entries, one for the sprite found and one for the name that was not.
  // The miss is stored as an empty sprite, so the presence of a key does not mean that a sprite
  // exists.
  EXPECT_EQ(cached.size(), 2u);
  ASSERT_TRUE(cached.count("no_such_sprite"));
  EXPECT_FALSE(cached.at("no_such_sprite"));
}

TEST_F(VistaAssetsTest, TheFiveMaterialsAreSharedAndLoaded) {
  for (const auto& material : {VistaMaterial::gray(), VistaMaterial::hue(), VistaMaterial::highlight(),
                               VistaMaterial::solid(), VistaMaterial::fluxay()})
    EXPECT_TRUE(material);
  // Two calls must give the same object, so a change made to it through one user shows for the
  // others as well.
  EXPECT_EQ(VistaMaterial::gray(), VistaMaterial::gray());
  EXPECT_EQ(Errors(), 0);
}

TEST_F(VistaAssetsTest, TheUnderlineFollowsTheTextsColourAndWidth) {
  engine::GameObject* link = MakeUI("link", nullptr, {0, 0}, {600, 60});
  auto* text = link->AddComponent<engine::Text>();
  text->SetText("Privacy policy");
  text->SetColor({1, 0, 0, 1});
  link->AddComponent<VistaUnderLine>();
  // The underline is the last quad of the mesh, so its corners are the final four vertices. They
  // are copied out, which keeps an earlier result intact when the mesh is rebuilt.
  const auto lastQuad = [text] {
    const auto& v = text->mesh().vertices();
    return std::vector<engine::UIVertex>(v.end() - 4, v.end());
  };
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f;
  const auto& all = text->mesh().vertices();
  // The bound i + 4 < size leaves out the underline's own four vertices, so the limits come from
  // the glyphs alone. Written as an addition, it also avoids unsigned wrap on a short mesh.
  for (size_t i = 0; i + 4 < all.size(); ++i) {
    minX = std::min(minX, all[i].position.x);
    maxX = std::max(maxX, all[i].position.x);
    minY = std::min(minY, all[i].position.y);
  }
  const std::vector<engine::UIVertex> line = lastQuad();
  EXPECT_FLOAT_EQ(line[0].position.x, minX);
  EXPECT_FLOAT_EQ(line[1].position.x, maxX);
  // The line runs from 2 to 4 units below the lowest glyph vertex, which makes it 2 units thick.
  EXPECT_FLOAT_EQ(line[0].position.y, minY - 2);
  EXPECT_FLOAT_EQ(line[2].position.y, minY - 4);
  EXPECT_EQ(line[0].color, (engine::Color{1, 0, 0, 1}));
  text->SetColor({0, 0, 1, 1});
  // Calling lastQuad again reads the mesh anew, so the underline must have taken the new colour
  // without being touched itself.
  EXPECT_EQ(lastQuad()[3].color, (engine::Color{0, 0, 1, 1}));
}

}  // namespace
