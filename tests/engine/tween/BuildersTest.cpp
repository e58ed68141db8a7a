/*
 * Runs the transform and UI tween builders on real objects in small fixed steps and reads the
 * results back from the objects. A step is 1/64 second, so 16 frames finish a 0.25 second tween
 * and 32 finish one of 0.5. End values are mostly compared exactly, because a finished tween must
 * land on its target and not merely near it. Where a value part way matters, the ease is set to
 * linear so that the share of time equals the share of the change.
 */
#include <vector>

#include "TweenFixture.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UITweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/EngineLayers.h"

namespace engine {
namespace {

class Builders : public TweenFixture {
 protected:
  Transform* Made(const Vector3& position = Vector3(0)) {
    Transform* t = GameObject::Create("moved")->transform();
    t->SetPosition(position);
    return t;
  }
};

TEST_F(Builders, TransformTweensLandOnTheirEndValues) {
  Transform* parent = Made(Vector3(10, 0, 0));
  Transform* child = Made();
  // With false the child keeps its local position of zero instead of its place in the world, so
  // the sums below start from the parent.
  child->SetParent(parent, false);
  Transform* scaled = Made();
  Transform* axis = Made(Vector3(1, 2, 3));
  TransformTweens::Move(parent, Vector3(20, 5, 0), 0.25f);
  TransformTweens::LocalMoveY(child, 4, 0.25f);
  TransformTweens::Scale(scaled, 3, 0.25f);
  TransformTweens::MoveZ(axis, 9, 0.25f);
  Frames(16);
  EXPECT_EQ(parent->position(), Vector3(20, 5, 0));
  EXPECT_EQ(child->localPosition(), Vector3(0, 4, 0));
  // The child moves only in its parent's space, so its world position is (20, 5, 0) plus (0, 4,
  // 0).
  EXPECT_EQ(child->position(), Vector3(20, 9, 0));
  EXPECT_EQ(scaled->localScale(), Vector3(3));
  EXPECT_EQ(axis->position(), Vector3(1, 2, 9));
}

TEST_F(Builders, RotationsTakeTheShortArcOrRunTheAnglesBeyond360) {
  Transform* fast = Made();
  Transform* spin = Made();
  // A turn to 270 is shorter as -90, and a quarter of that is the -22.5 expected below. The spin
  // keeps its full 720 degrees, so a quarter of it is 180.
  TransformTweens::LocalRotate(fast, Vector3(0, 270, 0), 0.5f)->SetEase(Ease::Linear);
  TransformTweens::LocalRotate(spin, Vector3(0, 0, 720), 0.5f, RotateMode::FastBeyond360)->SetEase(Ease::Linear);
  Frames(8);  // a quarter
  EXPECT_NEAR(AngleBetween(fast->localRotation(), EulerToQuaternion(Vector3(0, -22.5f, 0))), 0, 0.01f);
  EXPECT_NEAR(AngleBetween(spin->localRotation(), EulerToQuaternion(Vector3(0, 0, 180))), 0, 0.01f);
  Frames(24);
  EXPECT_NEAR(AngleBetween(fast->localRotation(), EulerToQuaternion(Vector3(0, 270, 0))), 0, 0.01f);
  // Two full turns end where they began.
  EXPECT_NEAR(AngleBetween(spin->localRotation(), IdentityRotation()), 0, 0.01f);
}

TEST_F(Builders, RelativeMovesAddToTheStartReadWhenTheTweenStarts) {
  Transform* t = Made(Vector3(1, 0, 0));
  // The delay lasts 16 frames and the object is moved after 8. The start is read only when the
  // delay ends, so the end is 5 + 2 = 7 and not 1 + 2 = 3.
  TransformTweens::MoveX(t, 2, 0.25f)->SetRelative()->SetDelay(0.25f);
  Frames(8);
  t->SetPosition(Vector3(5, 0, 0));  // moved during the delay
  Frames(24);
  EXPECT_EQ(t->position().x, 7.0f);
}

TEST_F(Builders, PunchesSwingAndEndExactlyWhereTheyStarted) {
  Transform* t = Made(Vector3(1, 2, 3));
  Transform* r = Made();
  TransformTweens::PunchPosition(t, Vector3(0, 1, 0), 0.5f);
  TransformTweens::PunchRotation(r, Vector3(0, 0, 30), 0.5f, 4);
  float highest = 0, lowest = 0;
  for (int i = 0; i < 32; ++i) {
    Frames(1);
    // Heights are taken relative to the starting y of 2.
    highest = std::max(highest, t->position().y - 2);
    lowest = std::min(lowest, t->position().y - 2);
  }
  EXPECT_GT(highest, 0.5f);
  EXPECT_LT(lowest, -0.2f);  // elasticity 1 swings past the start
  // The position must return exactly, since any remainder would add up over repeated punches.
  EXPECT_EQ(t->position(), Vector3(1, 2, 3));
  EXPECT_NEAR(AngleBetween(r->localRotation(), IdentityRotation()), 0, 0.01f);
}

std::vector<Vector3> ShakePath(Engine& engine, Transform* t) {
  TransformTweens::ShakePosition(t, Vector3(1, 2, 0), 0.5f);
  std::vector<Vector3> path;
  for (int i = 0; i < 32; ++i) {
    engine.Step(1.0f / 64);
    path.push_back(t->localPosition());
  }
  return path;
}

TEST_F(Builders, ShakesStayInsideTheirStrengthAndEndOnTheStart) {
  Transform* t = Made(Vector3(4, 4, 4));
  const std::vector<Vector3> path = ShakePath(*engine_, t);
  bool moved = false;
  for (const Vector3& p : path) {
    // The strength bounds each axis by itself: 1 on x, 2 on y, and 0 on z, which therefore must
    // not change at all.
    EXPECT_LE(std::abs(p.x - 4), 1.0f);
    EXPECT_LE(std::abs(p.y - 4), 2.0f);
    EXPECT_EQ(p.z, 4.0f);
    // Without this a shake that did nothing would pass every bound.
    moved = moved || p != Vector3(4);
  }
  EXPECT_TRUE(moved);
  EXPECT_EQ(path.back(), Vector3(4));
  // The first shake ended on the start, so the second begins from the same place and only its seed
  // can make the path differ.
  EXPECT_NE(ShakePath(*engine_, t), path);  // each shake has its own seed
}

TEST(BuildersAcrossRuns, AShakeFollowsTheSamePathInEveryRun) {
  Log::SetEchoToStderr(false);
  std::vector<Vector3> first, second;
  {
    // The block destroys this engine before the next is made, so both runs begin afresh and their
    // first shakes must match exactly.
    Engine engine;
    testsupport::InstallEngineLayers(engine);
    first = ShakePath(engine, GameObject::Create("a")->transform());
  }
  {
    Engine engine;
    testsupport::InstallEngineLayers(engine);
    second = ShakePath(engine, GameObject::Create("a")->transform());
  }
  EXPECT_EQ(first, second);
}

TEST_F(Builders, UITweensLandOnTheirEndValues) {
  GameObject* panel = GameObject::CreateUI("panel");
  auto* rt = panel->rectTransform();
  auto* group = panel->AddComponent<CanvasGroup>();
  auto* image = panel->AddComponent<Image>();
  image->SetColor(Color(1, 0.5f, 0.25f, 1));
  GameObject* tinted = GameObject::CreateUI("tinted");
  // Tinting gets an image of its own, since a fade and a tint on one image would both write its
  // colour.
  auto* tintedImage = tinted->AddComponent<Image>();
  UITweens::MoveAnchored(rt, Vector2(30, -40), 0.25f);
  UITweens::Resize(rt, Vector2(300, 200), 0.25f);
  UITweens::Fade(group, 0, 0.25f);
  UITweens::Fade(image, 0.5f, 0.25f);
  UITweens::Fill(image, 0.25f, 0.25f);
  UITweens::Tint(tintedImage, Color(0, 1, 0, 0.5f), 0.25f);
  Frames(16);
  EXPECT_EQ(rt->anchoredPosition(), Vector2(30, -40));
  EXPECT_EQ(rt->sizeDelta(), Vector2(300, 200));
  EXPECT_EQ(group->alpha(), 0.0f);
  EXPECT_EQ(image->color(), Color(1, 0.5f, 0.25f, 0.5f));  // only the alpha moved
  EXPECT_EQ(image->fillAmount(), 0.25f);
  EXPECT_EQ(tintedImage->color(), Color(0, 1, 0, 0.5f));
}

TEST_F(Builders, TypingGrowsTheTextByCharactersAndKeepsTagsWhole) {
  GameObject* label = GameObject::CreateUI("label");
  auto* text = label->AddComponent<Text>();
  auto* plain = GameObject::CreateUI("plain")->AddComponent<Text>();
  plain->SetRichText(false);
  text->SetText("old");
  // Four shown characters: "h", "é" (two bytes), "<b>" is markup, "y", "!".
  UITweens::Type(text, "h\xc3\xa9<b>y</b>!", 1)->SetEase(Ease::Linear);
  UITweens::Type(plain, "a<b>", 1)->SetEase(Ease::Linear);
  Frames(1);
  // One frame is 1/64 second, a sixteenth of a character, and only whole characters are shown.
  EXPECT_EQ(text->text(), "<b></b>");  // nothing typed yet, the markup balanced
  Frames(31);
  // Half the time gives two of four characters. The two bytes of the second appear together, as
  // half of it would be broken UTF-8.
  EXPECT_EQ(text->text(), "h\xc3\xa9<b></b>");
  EXPECT_EQ(plain->text(), "a<");  // without rich text the brackets are characters
  Frames(16);
  EXPECT_EQ(text->text(), "h\xc3\xa9<b>y</b>");
  Frames(16);
  EXPECT_EQ(text->text(), "h\xc3\xa9<b>y</b>!");
  EXPECT_EQ(plain->text(), "a<b>");
}

TEST_F(Builders, NothingToTweenLogsAndReturnsAnEndedTween) {
  bool called = false;
  // Even with no target the builder returns a tween, so chained calls still work, but its
  // completion callback must not run.
  TweenPtr t = TransformTweens::Move(nullptr, Vector3(1), 0.25f)->OnComplete([&] { called = true; });
  // The cast picks the overload, because a bare nullptr would fit both the group and the image
  // versions.
  TweenPtr u = UITweens::Fade(static_cast<CanvasGroup*>(nullptr), 0, 0.25f);
  Frames(20);
  EXPECT_FALSE(t->active());
  EXPECT_FALSE(u->active());
  EXPECT_FALSE(called);
  EXPECT_EQ(log_.Count(LogLevel::Error), 2);
}

}  // namespace
}  // namespace engine
