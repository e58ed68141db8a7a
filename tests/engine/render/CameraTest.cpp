/*
 * Checks how a camera maps points between world, viewport and screen space, how it casts rays, and
 * how the current cameras are looked up. The projection tests share one fixture with a moved and
 * turned camera, and derive their expected values from its transform, so both directions of the
 * mapping are tested against independent geometry. The lookup tests build their own cameras and
 * change tags, enabled state, activity and hierarchy between queries. Changes that wait for the
 * frame's end need an engine step before the result is read. The last two tests make cameras by
 * class name and from template text.
 */
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include <fmt/format.h>

#include "engine/assets/Instantiate.h"
#include "engine/assets/Template.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Device.h"
#include "support/EngineLayers.h"

namespace engine {
namespace {

// Compares by component, so a failure names the axis that is off. The tolerance is absolute and
// applies to pixels as well as world units; unit directions are compared with a tighter one.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A camera on a 1080 x 1920 screen, placed off the origin and turned, so
// that a mistake in the camera-space transform shows.
class CameraTest : public ::testing::Test {
 protected:
  // The member initialisers below run before this body, so the engine already exists when the
  // object and its camera are created.
  CameraTest() {
    GameObject* object = GameObject::Create("Camera");
    object->transform()->SetPosition({3, 2, -10});
    object->transform()->SetEulerAngles({20, 35, 0});
    camera = object->AddComponent<Camera>();
  }
  std::unique_ptr<Engine> made = testsupport::MakeEngine();
  // Bound to what the pointer above owns, so it has to be declared after it.
  Engine& engine = *made;
  Camera* camera = nullptr;
};

TEST_F(CameraTest, PointStraightAheadMapsToTheScreenCentreAtItsDistance) {
  // A point on the view axis lands in the middle whatever the field of view: 1080 / 2 = 540 and
  // 1920 / 2 = 960. The third component is the distance along the forward axis in world units,
  // here 7, not a normalised depth.
  const Vector3 ahead = camera->transform()->position() + camera->transform()->forward() * 7.0f;
  ExpectNear(camera->WorldToScreenPoint(ahead), {540, 960, 7});
  ExpectNear(camera->WorldToViewportPoint(ahead), {0.5f, 0.5f, 7});
}

TEST_F(CameraTest, WorldToScreenToWorldRoundTripsAtTheSameDepth) {
  // The last point is half a unit from the camera along world z. With the 20 and 35 degree turns
  // its depth is 0.5 * cos(20) * cos(35), about 0.385, just past the near plane at 0.3.
  for (const Vector3 world : {Vector3(0, 0, 0), Vector3(5, -1, 4), Vector3(-2, 6, 30), Vector3(3, 2, -9.5f)}) {
    const Vector3 screen = camera->WorldToScreenPoint(world);
    ExpectNear(camera->ScreenToWorldPoint(screen), world);
  }
}

TEST_F(CameraTest, ScreenCornersSpanTheVerticalFieldOfViewAndAspect) {
  // At depth d the top edge is d * tan(fov / 2) above the view axis, the
  // right edge aspect times as far to the side.
  const float d = 10, half = d * std::tan(glm::radians(30.0f));
  const Transform* t = camera->transform();
  // With d = 10, half is about 5.774 and the half width 5.774 * 1080 / 1920, about 3.248. Screen y
  // grows upwards, so the top right corner is (1080, 1920) and the bottom edge below is y = 0.
  const Vector3 topRight = t->TransformPoint({half * 1080.0f / 1920.0f, half, d});
  ExpectNear(camera->ScreenToWorldPoint({1080, 1920, d}), topRight);
  ExpectNear(camera->WorldToScreenPoint(t->TransformPoint({0, -half, d})), {540, 0, d});
}

TEST_F(CameraTest, PointBehindTheCameraHasNegativeDepth) {
  const Vector3 behind = camera->transform()->position() - camera->transform()->forward() * 4.0f;
  EXPECT_NEAR(camera->WorldToScreenPoint(behind).z, -4, 1e-3f);
  // In the camera's plane the projection stays finite.
  const Vector3 beside = camera->transform()->position() + camera->transform()->right();
  // This point's camera-space depth is zero, so a plain perspective divide would divide by zero.
  EXPECT_TRUE(std::isfinite(camera->WorldToScreenPoint(beside).x));
}

TEST_F(CameraTest, RayThroughTheCentreIsTheForwardFromTheNearPlane) {
  const Ray ray = camera->ScreenPointToRay({540, 960, 0});
  ExpectNear(ray.direction, camera->transform()->forward(), 1e-4f);
  // The origin lies on the near plane, 0.3 in front of the camera, and not at the camera's
  // position.
  ExpectNear(ray.origin, camera->transform()->position() + camera->transform()->forward() * 0.3f);
}

TEST_F(CameraTest, RayThroughAnyPointPassesThroughItsWorldPointsAtEveryDepth) {
  const Vector3 screen{100, 1700, 0};
  const Ray ray = camera->ScreenPointToRay(screen);
  EXPECT_NEAR(glm::length(ray.direction), 1, 1e-5f);
  // Both depths lie beyond the near plane where the ray starts, so the difference below is never
  // zero and points along the ray, not against it.
  for (float depth : {1.0f, 25.0f}) {
    const Vector3 onRay = camera->ScreenToWorldPoint({screen.x, screen.y, depth});
    const Vector3 toPoint = glm::normalize(onRay - ray.origin);
    ExpectNear(toPoint, ray.direction, 1e-4f);
  }
}

TEST_F(CameraTest, ViewportRectOffsetsAndScalesScreenPoints) {
  // The rect is in fractions of the screen: x 0.5 * 1080 = 540, y 0.25 * 1920 = 480, width 540,
  // height 960.
  camera->rect = {0.5f, 0.25f, 0.5f, 0.5f};
  EXPECT_EQ(camera->pixelRect(), (Rect{540, 480, 540, 960}));
  EXPECT_FLOAT_EQ(camera->aspect(), 540.0f / 960.0f);
  const Vector3 ahead = camera->transform()->position() + camera->transform()->forward() * 3.0f;
  // The centre is now that of the camera's rect: 540 + 540 / 2 = 810 and 480 + 960 / 2 = 960.
  ExpectNear(camera->WorldToScreenPoint(ahead), {810, 960, 3});
  // Viewport coordinates are relative to the rect, so its top left is (540, 480 + 960). Depth
  // passes through unchanged.
  ExpectNear(camera->ViewportToScreenPoint({0, 1, 2}), {540, 1440, 2});
  ExpectNear(camera->ScreenToViewportPoint({540, 480, 2}), {0, 0, 2});
  // A rect reaching past the screen is cut to it.
  camera->rect = {-0.5f, 0, 1, 1};
  // Uncut, the rect would run from -540 to 540; the part left of the screen is dropped, which
  // halves the width instead of shifting the rect.
  EXPECT_EQ(camera->pixelRect(), (Rect{0, 0, 540, 1920}));
}

TEST_F(CameraTest, PixelSizeFollowsTheDeviceScreen) {
  DeviceInfo info;
  info.screenWidth = 2000;
  info.screenHeight = 1000;
  // The camera was made before this change, so its sizes must follow the device rather than values
  // kept from its creation.
  Device::Set(info);
  EXPECT_EQ(camera->pixelWidth(), 2000);
  EXPECT_EQ(camera->pixelHeight(), 1000);
  EXPECT_FLOAT_EQ(camera->aspect(), 2);
}

TEST_F(CameraTest, OrthographicMapsLinearlyAndCastsParallelRays) {
  camera->orthographic = true;
  camera->orthographicSize = 4;  // 8 units tall, 4.5 wide on this screen
  const Transform* t = camera->transform();
  // Half the width is 4 * 1080 / 1920 = 2.25, so this is the top right corner. The next check
  // moves it ten times as far away and expects the same pixel, since nothing is divided by depth.
  ExpectNear(camera->WorldToScreenPoint(t->TransformPoint({2.25f, 4, 6})), {1080, 1920, 6});
  ExpectNear(camera->WorldToScreenPoint(t->TransformPoint({2.25f, 4, 60})), {1080, 1920, 60});
  for (const Vector3 world : {Vector3(1, 2, 3), Vector3(-4, 0, 12)})
    ExpectNear(camera->ScreenToWorldPoint(camera->WorldToScreenPoint(world)), world);
  // The bottom left pixel's ray keeps the forward direction; what varies across the screen is the
  // origin, shifted by (-2.25, -4) on the near plane.
  const Ray corner = camera->ScreenPointToRay({0, 0, 0});
  ExpectNear(corner.direction, t->forward(), 1e-4f);
  ExpectNear(corner.origin, t->TransformPoint({-2.25f, -4, 0.3f}));
}

TEST_F(CameraTest, MatricesTakeWorldPointsToClipSpace) {
  const Vector3 world{1, 3, 8};
  // Vectors are columns, so the product applies from right to left: world to camera space, then to
  // clip space. Dividing by w gives -1 to 1, which * 0.5 + 0.5 turns into the viewport's 0 to 1.
  const Vector4 clip = camera->projectionMatrix() * camera->worldToCameraMatrix() * Vector4(world, 1);
  const Vector3 viewport = camera->WorldToViewportPoint(world);
  EXPECT_NEAR(clip.x / clip.w * 0.5f + 0.5f, viewport.x, 1e-5f);
  EXPECT_NEAR(clip.y / clip.w * 0.5f + 0.5f, viewport.y, 1e-5f);
  // The near plane maps to -1 and the far plane to +1.
  const Transform* t = camera->transform();
  for (auto [depth, ndcZ] : {std::pair{0.3f, -1.0f}, std::pair{1000.0f, 1.0f}}) {
    const Vector4 onAxis(t->TransformPoint({0, 0, depth}), 1);
    const Vector4 c = camera->projectionMatrix() * camera->worldToCameraMatrix() * onAxis;
    EXPECT_NEAR(c.z / c.w, ndcZ, 1e-4f);
  }
  // The transform's scale does not change the camera space.
  camera->transform()->SetLocalScale({2, 2, 2});
  ExpectNear(camera->WorldToViewportPoint(world), viewport, 1e-5f);
}

struct MainCameraTest : ::testing::Test {
  // Returns a borrowed pointer; the tests never delete the camera themselves.
  static Camera* MakeCamera(const char* name, const char* tag) {
    GameObject* object = GameObject::Create(name);
    object->SetTag(tag);
    return object->AddComponent<Camera>();
  }
  std::unique_ptr<Engine> made = testsupport::MakeEngine();
  Engine& engine = *made;
};

TEST_F(MainCameraTest, NoneWithoutATaggedCamera) {
  MakeCamera("untagged", "Untagged");
  EXPECT_EQ(Camera::main(), nullptr);
  // An untagged camera is still listed; the tag matters to main() alone.
  EXPECT_EQ(Camera::allCameras().size(), 1u);
}

TEST_F(MainCameraTest, FirstEnabledTaggedCameraOnAnActiveObject) {
  Camera* other = MakeCamera("ui", "Untagged");
  Camera* first = MakeCamera("first", "MainCamera");
  Camera* second = MakeCamera("second", "MainCamera");
  EXPECT_EQ(Camera::main(), first);

  first->SetEnabled(false);
  EXPECT_EQ(Camera::main(), second);
  first->SetEnabled(true);
  // Re-enabling does not change the order: it is the hierarchy's.
  EXPECT_EQ(Camera::main(), first);

  // An inactive object hides its camera from main() although the component itself is still
  // enabled.
  first->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::main(), second);
  second->gameObject()->SetTag("Untagged");
  EXPECT_EQ(Camera::main(), nullptr);
  other->gameObject()->SetTag("MainCamera");
  EXPECT_EQ(Camera::main(), other);
  // The answer follows the hierarchy's order as it changes.
  second->gameObject()->SetTag("MainCamera");
  // Both second and other are tagged and active here, and other was created earlier, so main()
  // changes only because of this move.
  second->transform()->SetAsFirstSibling();
  EXPECT_EQ(Camera::main(), second);
}

TEST_F(MainCameraTest, FoundUnderAParentAndGoneOnceDestroyed) {
  GameObject* rig = GameObject::Create("rig");
  Camera* camera = MakeCamera("MainCamera", "MainCamera");
  camera->transform()->SetParent(rig->transform());
  EXPECT_EQ(Camera::main(), camera);
  // The camera's own object is left alone; deactivating its parent is enough to hide it.
  // Destroying the parent below likewise takes the camera with it.
  rig->SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  rig->SetActive(true);
  Destroy(rig);
  EXPECT_EQ(Camera::main(), camera);  // a destroy asked for waits for the frame's end
  engine.Step(1.0f / 64);
  EXPECT_EQ(Camera::main(), nullptr);
  EXPECT_TRUE(Camera::allCameras().empty());
}

TEST_F(MainCameraTest, SurvivesSceneLoadsWhenKept) {
  Camera* kept = MakeCamera("kept", "MainCamera");
  DontDestroyOnLoad(kept->gameObject());
  MakeCamera("dropped", "MainCamera");
  // Accepts any scene name and creates nothing, so a camera found after the load must have come
  // through it.
  engine.SetSceneBuilder([](const std::string&) { return true; });
  SceneManager::LoadScene("Next");
  engine.Step(1.0f / 64);
  EXPECT_EQ(Camera::main(), kept);
}

TEST_F(MainCameraTest, AllCamerasInDepthOrder) {
  Camera* back = MakeCamera("back", "Untagged");
  Camera* front = MakeCamera("front", "Untagged");
  Camera* off = MakeCamera("off", "Untagged");
  back->depth = 5;
  front->depth = -1;
  off->SetEnabled(false);
  // Sorted by ascending depth, -1 before 5, against the order of creation; the disabled camera is
  // left out.
  EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{front, back}));
}

TEST(CameraRegistration, TemplatesCanMakeACameraByNameAndReachItsFields) {
  Engine engine;
  testsupport::InstallEngineLayers(engine);
  GameObject* object = GameObject::Create("cam");
  // Adding by name yields a base pointer, so the cast also proves that the name made a Camera. The
  // assertion stops the test before a null is used.
  auto* camera = dynamic_cast<Camera*>(object->AddComponent("Camera"));
  ASSERT_NE(camera, nullptr);
  const ClassInfo* info = camera->classInfo();
  ASSERT_NE(info, nullptr);
  EXPECT_TRUE(info->IsA("Behaviour"));
  for (const char* field :
       {"fieldOfView", "nearClipPlane", "farClipPlane", "depth", "orthographic", "orthographicSize"})
    EXPECT_NE(info->FindField(field), nullptr) << field;
}

// Whatever a template writes, the near plane lies before the far one and the
// projection stays finite.
TEST_F(CameraTest, ATemplatesClipPlanesAndViewAlwaysMakeAFiniteProjection) {
  // The cases hold numbers beyond float's range (1e308, 1e39), planes in the wrong order or equal,
  // and view angles and sizes of zero or 180 degrees, which would make the projection's divisions
  // or tangent blow up.
  const char* const cases[] = {
      R"("nearClipPlane": 1e308, "farClipPlane": -1e308, "fieldOfView": 1e308)",
      R"("nearClipPlane": 50, "farClipPlane": 30, "fieldOfView": 180)",
      R"("nearClipPlane": 0, "farClipPlane": 0, "fieldOfView": 0)",
      R"("orthographic": true, "orthographicSize": 0, "nearClipPlane": -1, "farClipPlane": 1e39)",
  };
  for (const char* fields : cases) {
    SCOPED_TRACE(fields);
    // In the format string doubled braces give literal ones, and the single pair inside takes the
    // case's fields, so they end up as the body of the "fields" object.
    const auto source = Template::Parse(
        "Prefabs/camera", fmt::format(R"({{"components": [{{"type": "Camera", "fields": {{{}}}}}]}})", fields));
    ASSERT_TRUE(source);
    GameObject* object = Instantiate(*source);
    ASSERT_TRUE(object);
    // Hides the fixture's member of the same name, which owns the engine.
    const Camera* made = object->GetComponent<Camera>();
    EXPECT_LT(made->nearClipPlane, made->farClipPlane);
    const Matrix4 projection = made->projectionMatrix();
    for (int column = 0; column < 4; ++column)
      for (int row = 0; row < 4; ++row) EXPECT_TRUE(std::isfinite(projection[column][row])) << column << row;
    const Ray ray = made->ViewportPointToRay({0.25f, 0.75f, 0});
    // A finite length means that no component is infinite or NaN, and a NaN direction fails the
    // comparison, so both parts of the ray are covered.
    EXPECT_TRUE(std::isfinite(glm::length(ray.origin)) && std::abs(glm::length(ray.direction) - 1) < 1e-4f);
    // No frame is stepped in this loop, so a deferred destroy would leave the camera around for
    // the next case.
    DestroyImmediate(object);
  }
}

}  // namespace
}  // namespace engine
