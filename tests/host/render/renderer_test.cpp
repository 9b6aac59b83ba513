// The render service on the none backend: what it decides before any drawing happens.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "host/render/mesh_builder.h"
#include "host/render/wheel_pose_follower.h"
#include "render_fixture.h"

namespace {

using host::Colour;
using host::Vec3;

class RendererTest : public test::RenderTest {};

// A camera can be kept from rendering in two ways, by its own flag or by its object's. Both are
// tried beside a camera that has neither.
TEST_F(RendererTest, EnabledCamerasOnActiveObjectsRenderOncePerFrame) {
  host::Camera& shown = AddCamera();
  host::Camera& disabled = AddCamera();
  disabled.enabled = false;
  host::Camera& hidden = AddCamera();
  hidden.object().SetActiveFlag(false);
  Frames(3);
  EXPECT_EQ(shown.renderCount(), 3);
  EXPECT_EQ(disabled.renderCount(), 0);
  EXPECT_EQ(hidden.renderCount(), 0);
  // The statistics describe the latest frame: 1 after three frames, not 3.
  EXPECT_EQ(renderer().stats().cameras, 1);
  disabled.RenderNow();  // a capture draws whatever the flag says
  EXPECT_EQ(disabled.renderCount(), 1);
}

TEST_F(RendererTest, NoneBackendReadsBackTheClearColour) {
  host::Camera& camera = AddCamera({0, 0, -5}, {}, 7, 5);
  // This red box stands in the middle of the view, so a backend that really drew it would change
  // the centre pixel read below.
  AddBox({0, 0, 0}, Colour{1, 0, 0});
  Frames(1);
  host::RgbImage image = renderer().ReadBack(*camera.target);
  ASSERT_EQ(image.width(), 7);
  ASSERT_EQ(image.height(), 5);
  for (int y : {0, 2, 4}) {
    // Three pixels of 3 bytes in: x = 3, the middle column of 7. The rows are the first, the
    // middle and the last.
    const uint8_t* p = image.row(y) + 3 * 3;
    EXPECT_EQ(p[0], 0);
    EXPECT_EQ(p[1], 0);
    EXPECT_EQ(p[2], 255);
  }
  EXPECT_STREQ(renderer().backend().name(), "none");
}

TEST_F(RendererTest, CamerasDrawInOrderOfDepthAndTheLastClearWins) {
  auto target = std::make_shared<host::RenderTarget>(4, 4);
  // The camera with the higher depth is created first, so drawing in order of creation would leave
  // the target red and fail.
  host::Camera& late = AddCamera();
  late.depth = 2;
  late.clearColour = Colour{0, 1, 0};
  host::Camera& early = AddCamera();
  early.depth = -1;
  early.clearColour = Colour{1, 0, 0};
  // Sharing one target replaces the separate ones AddCamera made; without it neither clear could
  // cover the other.
  late.target = early.target = target;
  Frames(1);
  host::RgbImage image = renderer().ReadBack(*target);
  EXPECT_EQ(image.row(0)[0], 0);
  EXPECT_EQ(image.row(0)[1], 255);
}

TEST_F(RendererTest, CullsWhatIsBehindTheCameraOrOnAnotherLayer) {
  AddCamera({0, 0, -5});
  AddBox({0, 0, 0}, Colour{1, 0, 0});
  AddBox({0, 0, -20}, Colour{1, 0, 0});  // behind
  host::MeshRenderer& other = AddBox({0, 1, 0}, Colour{1, 0, 0});
  other.object().set_layer(5);
  // Sees every layer except 5, which hides the third box although it is in view.
  engine->FindFirst<host::Camera>()->drawnLayers = ~host::LayerBit(5);
  Frames(1);
  EXPECT_EQ(renderer().stats().drawCalls, 1);
  EXPECT_EQ(renderer().stats().triangles, 12);
  // One box is behind the camera and one on the hidden layer: both count as culled.
  EXPECT_EQ(renderer().stats().culled, 2);
}

TEST_F(RendererTest, AFarMeshStandsInBeyondItsDistanceFromTheCamera) {
  host::Camera& camera = AddCamera({0, 0, -5});
  host::MeshRenderer& part = AddBox({0, 0, 0}, Colour{1, 0, 0});  // 12 triangles
  host::MeshBuilder far;
  // A single triangle, so the count in the statistics tells which of the two meshes was drawn.
  far.Triangle({-0.5f, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, -1});
  part.farMesh = far.BuildShared();
  // The box's middle, 5 from the camera: nearer than the far distance, at it and beyond it.
  for (auto [far_from, triangles] : {std::pair{6.0f, 12}, {5.0f, 12}, {4.0f, 1}, {0.0f, 12}}) {
    // The distance stays 5, and the far mesh takes over only strictly beyond farFrom: 6 and 5 keep
    // the 12 triangles, 4 gives 1. A farFrom of 0 turns the switch off rather than applying it at
    // once.
    part.farFrom = far_from;
    Frames(1);
    EXPECT_EQ(renderer().stats().triangles, triangles) << "far from " << far_from;
  }
  part.farFrom = 4;
  // The distance is now 3.5, under the 4 set above, so the full mesh returns.
  camera.object().SetPosition({0, 0, -3.5f});  // the camera comes closer
  Frames(1);
  EXPECT_EQ(renderer().stats().triangles, 12);
}

TEST_F(RendererTest, StaticGeometryOfOneMaterialMergesIntoOneDrawAndFollowsItsObjects) {
  AddCamera({0, 0, -30});
  auto material = std::make_shared<host::Material>();
  std::vector<host::MeshRenderer*> parts;
  for (int i = 0; i < 20; ++i) {
    host::MeshRenderer& r = AddBox({static_cast<float>(i) + 1, 0, 0}, Colour{});
    // AddBox makes a new material for each box. They have to share this one to merge into a single
    // draw.
    r.material = material;
    r.SetStatic(true);
    parts.push_back(&r);
  }
  Frames(1);
  EXPECT_EQ(renderer().stats().drawCalls, 1);
  EXPECT_EQ(renderer().stats().triangles, 20 * 12);
  // Hiding the object and disabling the renderer must each take a part out of the merged mesh: 20
  // - 2 = 18 boxes, still in one draw.
  parts[3]->object().SetActiveFlag(false);
  parts[4]->enabled = false;
  Frames(1);
  EXPECT_EQ(renderer().stats().drawCalls, 1);
  EXPECT_EQ(renderer().stats().triangles, 18 * 12);
  engine->Destroy(parts[5]->object());
  Frames(2);
  EXPECT_EQ(renderer().stats().triangles, 17 * 12);
}

TEST_F(RendererTest, RenderersMadeStaticOrMovingAndObjectsHiddenOrShownLaterAreDrawnAsTheyAreNow) {
  AddCamera({0, 0, -30});
  auto material = std::make_shared<host::Material>();
  host::SceneObject& group = Object("Group");
  std::vector<host::MeshRenderer*> parts;
  for (int i = 0; i < 3; ++i) {
    host::MeshRenderer& r = AddBox({static_cast<float>(i) + 1, 0, 0}, Colour{});
    r.material = material;
    r.object().SetParent(&group);
    parts.push_back(&r);
  }
  struct Step {
    const char* what;
    std::function<void()> change;
    int drawCalls, staticBatches, triangles;
  };
  // The steps build on one another, so their order matters. With two parts static there is one
  // batch and one moving box, 2 draws. Making one move again leaves a batch of a single box plus
  // two moving ones, 3 draws. A batch whose parts are all hidden is not counted.
  const Step steps[] = {
      {"all moving", [] {}, 3, 0, 3 * 12},
      {"two made static", [&] { parts[0]->SetStatic(true), parts[1]->SetStatic(true); }, 2, 1,
       3 * 12},
      {"one made moving again", [&] { parts[1]->SetStatic(false); }, 3, 1, 3 * 12},
      {"all hidden with their parent", [&] { group.SetActiveFlag(false); }, 0, 0, 0},
      {"shown again", [&] { group.SetActiveFlag(true); }, 3, 1, 3 * 12},
      {"a moving one hidden on its own", [&] { parts[2]->object().SetActiveFlag(false); }, 2, 1,
       2 * 12},
  };
  for (const Step& step : steps) {
    step.change();
    // One frame is all a change gets: the statistics must match the new state in the very next
    // one.
    Frames(1);
    EXPECT_EQ(renderer().stats().drawCalls, step.drawCalls) << step.what;
    EXPECT_EQ(renderer().stats().staticBatches, step.staticBatches) << step.what;
    EXPECT_EQ(renderer().stats().triangles, step.triangles) << step.what;
  }
}

TEST_F(RendererTest, StaticGeometryFarApartStaysInSeparateCullableCells) {
  AddCamera({0, 0, -5});
  auto material = std::make_shared<host::Material>();
  // The outer boxes lie 2000 to either side of a camera looking along z, far outside its view.
  for (float x : {0.0f, 2000.0f, -2000.0f}) {
    host::MeshRenderer& r = AddBox({x, 0, 0}, Colour{});
    r.material = material;
    r.SetStatic(true);
  }
  Frames(1);
  // Batches are counted even when culled, draw calls are not. Merging all three boxes into one
  // batch would give 1 here, and the distant geometry could not be skipped.
  EXPECT_EQ(renderer().stats().staticBatches, 3);
  EXPECT_EQ(renderer().stats().drawCalls, 1);
}

TEST_F(RendererTest, ScreenRequestsTakeEffectBeforeTheNextFrame) {
  host::Screen& screen = renderer().screen;
  screen.SetResolution(800, 600, true);
  // An ignored request must not cancel the valid one still waiting from the line above.
  screen.SetResolution(0, 600, false);  // ignored
  // Still the old width, because the request is held until a frame begins.
  EXPECT_EQ(screen.width(), 1280);
  Frames(1);
  EXPECT_EQ(screen.width(), 800);
  EXPECT_EQ(screen.height(), 600);
  EXPECT_TRUE(screen.fullScreen());
}

TEST(RenderTargetTest, RejectsSizesOutOfRange) {
  for (auto [w, h] : {std::pair{0, 10}, {10, -1}, {16385, 10}})
    EXPECT_THROW(host::RenderTarget(w, h), host::RenderError) << w << " x " << h;
  // With the cases above, this fixes the accepted range of a side at 1 to 16384, both ends
  // included.
  EXPECT_NO_THROW(host::RenderTarget(16384, 1));
}

TEST(QualitySettingsTest, ALevelBringsItsFourSettingsWhichCanThenChangeAlone) {
  host::QualitySettings q;
  // After the name, the values are anti-aliasing, anisotropic filtering, vertical sync count and
  // blend weights.
  q.SetLevels({{"Low", 0, host::AnisotropicFiltering::kOff, 0, 1},
               {"High", 4, host::AnisotropicFiltering::kEnabled, 2, 4}},
              0);
  EXPECT_EQ(q.names(), (std::vector<std::string>{"Low", "High"}));
  q.SetLevel(1);
  EXPECT_EQ(q.antiAliasing(), 4);
  EXPECT_EQ(q.anisotropicFiltering(), host::AnisotropicFiltering::kEnabled);
  EXPECT_EQ(q.vSyncCount(), 2);
  EXPECT_EQ(q.blendWeights(), 4);
  q.SetAntiAliasing(3);  // rounded down to what hardware offers
  EXPECT_EQ(q.antiAliasing(), 2);
  EXPECT_EQ(q.level(), 1);
  // Selecting the level already in force applies its values again, so the anti-aliasing of 2 set
  // on its own goes back to 4.
  q.SetLevel(9);  // clamped to the last
  EXPECT_EQ(q.level(), 1);
  EXPECT_EQ(q.antiAliasing(), 4);
  q.SetLevel(0);
  EXPECT_EQ(q.vSyncCount(), 0);
  EXPECT_EQ(q.blendWeights(), 1);
}

}  // namespace

namespace {

// A car whose tyre follows the pose of its wheel collider on the axle.
class WheelFollowTest : public test::RenderTest {
 protected:
  // The members below are initialised before this body runs, so the objects already exist when
  // their components are added.
  WheelFollowTest() {
    car.Add<host::RigidBody>();
    tyre.Add<host::WheelPoseFollower>().wheel = axle.Add<host::WheelCollider>();
  }

  // `car` must be declared first, since the other two take it as their parent. The tyre hangs from
  // the car and not from the axle, so moving the axle does not carry it along; the follower has
  // to.
  host::SceneObject& car = Object("Car");
  host::SceneObject& axle = Object("Wheel", &car);
  host::SceneObject& tyre = Object("Tyre", &car);
};

TEST_F(WheelFollowTest, AVisibleWheelTakesItsColliderPoseBeforeEachFrameIsDrawn) {
  car.SetPosition({10, 0, 0});
  axle.SetLocalPosition({0.8f, 0.3f, 1.3f});
  axle.SetLocalEulerAngles({0, 20, 0});
  Frames(1);
  // The car is not turned, so the world position is the plain sum: (10, 0, 0) + (0.8, 0.3, 1.3).
  EXPECT_NEAR(host::Distance(tyre.position(), {10.8f, 0.3f, 1.3f}), 0, 1e-4);
  EXPECT_NEAR(host::Angle(tyre.rotation(), axle.rotation()), 0, 1e-3);
  // From here on `axle` refers to a destroyed object, and the check below uses the tyre and fixed
  // numbers instead.
  engine->Destroy(axle);
  Frames(1);  // a follower whose wheel is gone stays where it was
  EXPECT_NEAR(host::Distance(tyre.position(), {10.8f, 0.3f, 1.3f}), 0, 1e-4);
}

TEST_F(WheelFollowTest, AHiddenWheelStaysWhereItWasAndFollowsAgainOnceShown) {
  axle.SetLocalPosition({1, 0, 0});
  Frames(1);
  EXPECT_NEAR(host::Distance(tyre.position(), {1, 0, 0}), 0, 1e-4);
  tyre.SetActiveFlag(false);
  // The wheel moves on while the tyre is hidden, so a tyre still at x = 1 shows that following has
  // paused.
  axle.SetLocalPosition({2, 0, 0});
  Frames(1);
  EXPECT_NEAR(host::Distance(tyre.position(), {1, 0, 0}), 0, 1e-4);
  tyre.SetActiveFlag(true);
  Frames(1);
  // One frame brings the tyre straight to the wheel's present place.
  EXPECT_NEAR(host::Distance(tyre.position(), {2, 0, 0}), 0, 1e-4);
}

}  // namespace
