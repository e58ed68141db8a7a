// Every number field of the engine's components, and of the structs they
// hold, written in a template as a hostile file holds it: a value outside
// the field's range is named in one warning (template, object and field)
// and read as the nearest bound, or as the fallback where a bound would
// change its sense.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/IKSolver.h"
#include "engine/anim/LineRenderer.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Template.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/VideoPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "support/EngineTest.h"

namespace engine {
namespace {

using Reader = std::function<double(GameObject&)>;

// One row of the table: where a value goes in the template, what the warning calls it, how to read
// it back and what range it must end in. Both bounds belong to the range, so a value equal to one
// draws no warning.
struct FieldCase {
  std::string type;    // the component's class
  std::string fields;  // its fields, with @ where the value goes
  std::string where;   // how the warning names the field
  Reader read;
  double least, most;
  std::optional<double> fallback = {};  // what every value outside reads as, where set
};

// T is deduced from the class that declares the member, which may be a base:
// &Renderer::sortingOrder looks up a Renderer and so finds the MeshRenderer, and &IKSolver::weight
// finds the LookAtIK. The component must be there, since the pointer is used unchecked.
template <typename T, typename M>
Reader Of(M T::*member) {
  return [member](GameObject& object) { return static_cast<double>(object.GetComponent<T>()->*member); };
}

// For values a plain member pointer cannot reach, such as a struct's member or one behind an
// accessor. T has to be named by the caller, as a lambda gives nothing to deduce it from.
template <typename T, typename F>
Reader On(F get) {
  return [get](GameObject& object) { return static_cast<double>(get(*object.GetComponent<T>())); };
}

// A field of the component, written plainly.
FieldCase Plain(std::string type, const std::string& field, Reader read, double least, double most,
                std::optional<double> fallback = {}) {
  // For AudioSource and volume this gives the text "volume": @ and the warning name
  // "AudioSource.volume: ".
  return {type, "\"" + field + "\": @", type + "." + field + ": ", std::move(read), least, most, fallback};
}

// A member of a struct the component holds in `field`.
FieldCase Member(std::string type, const std::string& field, const std::string& member, Reader read, double least,
                 double most) {
  // For Camera, rect and x this gives "rect": {"x": @} and the warning name "Camera.rect: x ". The
  // space at the end keeps a member's name from matching a longer one that begins with it.
  return {type, "\"" + field + "\": {\"" + member + "\": @}", type + "." + field + ": " + member + " ", std::move(read),
          least, most};
}

// The table the test runs through. A new number field is covered once it has a row here, with its
// range written out by hand so that a changed range in the engine shows up as a failure.
std::vector<FieldCase> Fields() {
  // Fields with these bounds take any 32-bit integer, so of the four test values just the two of
  // 1e308 size fall outside.
  constexpr double kIntLeast = INT32_MIN, kIntMost = INT32_MAX;
  const auto rect = [](const std::string& member, float Rect::*part) {
    return Member("Camera", "rect", member, On<Camera>([part](const Camera& c) { return c.rect.*part; }), -10000,
                  10000);
  };
  // The member pointer is auto, so the settings need not share one number type. The helpers around
  // this one fix theirs to float or int.
  const auto settings = [](const std::string& member, auto NavMeshBuildSettings::*part, double least, double most) {
    return Member("NavMeshSurface", "settings", member,
                  On<NavMeshSurface>([part](const NavMeshSurface& s) { return s.settings.*part; }), least, most);
  };
  // Padding is read through the group's accessor, as the button's colors are below, while the
  // template still names the field itself.
  const auto padding = [](const std::string& member, int RectOffset::*part) {
    return Member("VerticalLayoutGroup", "padding", member,
                  On<VerticalLayoutGroup>([part](const VerticalLayoutGroup& g) { return g.padding().*part; }), -10000,
                  10000);
  };
  const auto colors = [](const std::string& member, float ColorBlock::*part, double least, double most) {
    return Member("Button", "colors", member, On<Button>([part](const Button& b) { return b.colors().*part; }), least,
                  most);
  };
  // Takes a getter in place of a member pointer, because emission and shape are different structs
  // and one pointer type could not serve both.
  const auto particles = [](const std::string& field, const std::string& member, auto get, double least,
                            double most) {
    return Member("ParticleSystem", field, member, On<ParticleSystem>(get), least, most);
  };
  return {
      Plain("VideoPlayer", "playbackSpeed", Of(&VideoPlayer::playbackSpeed), 0, 10),
      Plain("AudioSource", "volume", Of(&AudioSource::volume), 0, 1),
      Plain("AudioSource", "pitch", Of(&AudioSource::pitch), 0, 3),
      Plain("AudioSource", "spatialBlend", Of(&AudioSource::spatialBlend), 0, 1),
      Plain("Camera", "fieldOfView", Of(&Camera::fieldOfView), 1, 179),
      Plain("Camera", "nearClipPlane", Of(&Camera::nearClipPlane), 0.01, 10),
      Plain("Camera", "farClipPlane", Of(&Camera::farClipPlane), 20, 100000),
      Plain("Camera", "depth", Of(&Camera::depth), -1000, 1000),
      Plain("Camera", "orthographicSize", Of(&Camera::orthographicSize), 0.01, 10000),
      Plain("Camera", "cullingMask", Of(&Camera::cullingMask), kIntLeast, kIntMost),
      rect("x", &Rect::x),
      rect("y", &Rect::y),
      rect("width", &Rect::width),
      rect("height", &Rect::height),
      Plain("MeshRenderer", "sortingOrder", Of(&Renderer::sortingOrder), -32768, 32767),
      Plain("LineRenderer", "startWidth", Of(&LineRenderer::startWidth), 0, 100),
      Plain("LineRenderer", "endWidth", Of(&LineRenderer::endWidth), 0, 100),
      Plain("Light", "intensity", Of(&Light::intensity), 0, 8),
      Plain("NavMeshSurface", "layerMask", Of(&NavMeshSurface::layerMask), kIntLeast, kIntMost),
      settings("agentRadius", &NavMeshBuildSettings::agentRadius, 0.1, 2),
      settings("agentHeight", &NavMeshBuildSettings::agentHeight, 0.1, 20),
      settings("agentClimb", &NavMeshBuildSettings::agentClimb, 0, 20),
      settings("agentSlope", &NavMeshBuildSettings::agentSlope, 1, 89),
      settings("voxelSize", &NavMeshBuildSettings::voxelSize, 0.05, 0.2),
      settings("tileSize", &NavMeshBuildSettings::tileSize, 8, 247),
      Plain("NavMeshObstacle", "radius", Of(&NavMeshObstacle::radius), 0, 100),
      Plain("NavMeshObstacle", "height", Of(&NavMeshObstacle::height), 0, 100),
      Plain("NavMeshObstacle", "carvingMoveThreshold", Of(&NavMeshObstacle::carvingMoveThreshold), 0, 10000),
      Plain("NavMeshObstacle", "carvingTimeToStationary", Of(&NavMeshObstacle::carvingTimeToStationary), 0, 10000),
      Plain("NavMeshAgent", "speed", Of(&NavMeshAgent::speed), 0, 100),
      Plain("NavMeshAgent", "angularSpeed", Of(&NavMeshAgent::angularSpeed), 0, 3600),
      Plain("NavMeshAgent", "acceleration", Of(&NavMeshAgent::acceleration), 0, 1000),
      Plain("NavMeshAgent", "stoppingDistance", Of(&NavMeshAgent::stoppingDistance), 0, 100),
      Plain("NavMeshAgent", "radius", Of(&NavMeshAgent::radius), 0.01, 5),
      Plain("NavMeshAgent", "height", Of(&NavMeshAgent::height), 0.01, 20),
      Plain("LookAtIK", "weight", Of(&IKSolver::weight), 0, 1),
      Plain("Animator", "speed", Of(&Animator::speed), 0, 10),
      Plain("ParticleSystem", "duration", Of(&ParticleSystem::duration), 0.01, 3600),
      Plain("ParticleSystem", "startLifetime", Of(&ParticleSystem::startLifetime), 0, 3600),
      Plain("ParticleSystem", "startSpeed", Of(&ParticleSystem::startSpeed), -1000, 1000),
      Plain("ParticleSystem", "startSize", Of(&ParticleSystem::startSize), 0, 1000),
      Plain("ParticleSystem", "maxParticles", Of(&ParticleSystem::maxParticles), 0, kMaxParticles),
      Plain("ParticleSystem", "randomSeed", Of(&ParticleSystem::randomSeed), 0, UINT32_MAX),
      particles("emission", "rateOverTime", [](const ParticleSystem& p) { return p.emission.rateOverTime; }, 0,
                100000),
      {"ParticleSystem", R"("emission": {"bursts": [{"time": @}]})", "ParticleSystem.emission: time ",
       On<ParticleSystem>([](const ParticleSystem& p) { return p.emission.bursts.at(0).time; }), 0, 3600},
      {"ParticleSystem", R"("emission": {"bursts": [{"count": @}]})", "ParticleSystem.emission: count ",
       On<ParticleSystem>([](const ParticleSystem& p) { return p.emission.bursts.at(0).count; }), 0, kMaxParticles},
      particles("shape", "radius", [](const ParticleSystem& p) { return p.shape.radius; }, 0, 1000),
      particles("shape", "angle", [](const ParticleSystem& p) { return p.shape.angle; }, 0, 90),
      Plain("TweenAnimation", "duration", Of(&TweenAnimation::duration), 0.01, 3600),
      Plain("TweenAnimation", "delay", Of(&TweenAnimation::delay), 0, 3600),
      // -1 plays without end: a count outside plays once.
      Plain("TweenAnimation", "loops", Of(&TweenAnimation::loops), -1, 1000000, 1),
      padding("left", &RectOffset::left),
      padding("right", &RectOffset::right),
      padding("top", &RectOffset::top),
      padding("bottom", &RectOffset::bottom),
      colors("colorMultiplier", &ColorBlock::colorMultiplier, 1, 5),
      colors("fadeDuration", &ColorBlock::fadeDuration, 0, 10),
  };
}

// Adds nothing to the engine fixture but a suite name. No scratch folder is asked for, since the
// templates are parsed from text and not loaded.
class EngineFieldRanges : public testsupport::EngineTest {};

// Runs each field against each value: puts the value in a template, instantiates it, then compares
// what was read and what was logged with the row's range.
TEST_F(EngineFieldRanges, EveryNumberFieldReadsWithinItsRangeAndNamesWhereAValueWasOutside) {
  const struct {
    // The text goes into the JSON and the number into the expectation, so the two must agree.
    // 1e308 is finite as a double but far too large for a float or an int, and the other two are
    // the ends of the 32-bit range.
    const char* text;
    double value;
  } hostile[] = {{"1e308", 1e308}, {"-1e308", -1e308}, {"2147483647", 2147483647.0}, {"-2147483648", -2147483648.0}};
  for (const FieldCase& c : Fields()) {
    for (const auto& [text, value] : hostile) {
      std::string fields = c.fields;
      // Only the first @ is replaced, so a row must hold exactly one. Without any, find returns
      // npos and replace throws.
      fields.replace(fields.find('@'), 1, text);
      SCOPED_TRACE(c.type + " {" + fields + "}");
      // Inactive, so that nothing runs on what was read; UI components need
      // a rect transform and the others ignore it.
      const std::string json = fmt::format(
          R"({{"name": "node", "active": false, "rect": true, "components": [{{"type": "{}", "fields": {{{}}}}}]}})",
          c.type, fields);
      const auto source = Template::Parse("Prefabs/test", json);
      ASSERT_TRUE(source);
      // Cleared after parsing, so the counts below cover what instantiating logs and nothing left
      // from the value before.
      log_->Clear();
      GameObject* object = Instantiate(*source);
      ASSERT_TRUE(object);
      // The rect transform and the component under test. A different count means the type was not
      // created as asked, and reading from it would follow a null pointer.
      ASSERT_EQ(object->components().size(), 2u) << log_->lines().front().text;
      const bool outside = value < c.least || value > c.most;
      // A volume of 1e308 is expected as 1 and one of -1e308 as 0. For the tween's loops
      // 2147483647 is above 1000000, so the fallback 1 counts and not the nearer bound. A value
      // inside the range is expected unchanged, with or without a fallback.
      const double expected = outside && c.fallback ? *c.fallback : std::clamp(value, c.least, c.most);
      // Many fields are floats, and 0.01 as a float differs from 0.01 as a double, so both sides
      // are narrowed first. For integers near 2^31 this also means that the comparison is no finer
      // than a float's rounding.
      EXPECT_EQ(static_cast<float>(c.read(*object)), static_cast<float>(expected));
      EXPECT_EQ(log_->Count(LogLevel::Error), 0);
      // Exactly one warning for a value outside and none for one inside: a field reported twice
      // fails as surely as one passed over.
      ASSERT_EQ(log_->Count(LogLevel::Warning), outside ? 1 : 0);
      if (outside) {
        // The '.' is how the warning names the template's root object. The row's part follows it,
        // for example "AudioSource.volume: ".
        const std::string where = "template 'Prefabs/test', object '.', " + c.where;
        EXPECT_TRUE(log_->Contains(LogLevel::Warning, where)) << log_->lines().front().text;
      }
      // Removed at once, so that the objects of several hundred rounds do not pile up in the
      // scene.
      DestroyImmediate(object);
    }
  }
}

}  // namespace
}  // namespace engine
