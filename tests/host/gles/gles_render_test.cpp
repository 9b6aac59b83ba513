// The OpenGL ES renderer off-screen through EGL: pixels read back from real draws.
#include <gtest/gtest.h>

#include <cmath>

#include "host_gles/gles_backend.h"
#include "render/render_fixture.h"

namespace {

using host::Colour;
using host::RgbImage;
using host::Vec3;

struct Pixel {
  int r, g, b;
  int sum() const { return r + g + b; }
};

Pixel At(const RgbImage& image, int x, int y) {
  const uint8_t* p = image.row(y) + 3 * x;
  return {p[0], p[1], p[2]};
}

bool IsClear(Pixel p) { return p.r == 0 && p.g == 0 && p.b == 255; }

class GlesRenderTest : public test::RenderTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(host::UseGlesOffscreen(*engine)) << (Errors().empty() ? "" : Errors().front());
    ASSERT_STREQ(renderer().backend().name(), "gles offscreen");
  }
  static void AimAtOrigin(host::Camera& camera) {
    host::Vec3 p = camera.object().position();
    camera.object().SetEulerAngles(
        {std::atan2(p.y, std::sqrt(p.x * p.x + p.z * p.z)) * 57.29578f, 0, 0});
  }
  RgbImage Draw(host::Camera& camera) {
    Frames(1);
    return renderer().ReadBack(*camera.target);
  }
};

TEST_F(GlesRenderTest, ARedUnlitBoxCoversTheCentreAndNotACorner) {
  host::Camera& camera = AddCamera({0, 0, -5});
  AddBox({0, 0, 0}, Colour{1, 0, 0});
  RgbImage image = Draw(camera);
  Pixel centre = At(image, 32, 24);
  EXPECT_EQ(centre.r, 255);
  EXPECT_EQ(centre.g, 0);
  EXPECT_EQ(centre.b, 0);
  EXPECT_TRUE(IsClear(At(image, 0, 0)));
  EXPECT_TRUE(IsClear(At(image, 63, 47)));
  EXPECT_EQ(renderer().stats().drawCalls, 1);
}

TEST_F(GlesRenderTest, EveryFaceOfABoxShowsFromItsOwnSide) {
  // Back-face culling with a wrong winding would show the clear colour from some side.
  AddBox({0, 0, 0}, Colour{1, 0, 0});
  for (Vec3 euler : {Vec3{0, 0, 0}, Vec3{0, 90, 0}, Vec3{0, 180, 0}, Vec3{0, 270, 0},
                     Vec3{90, 0, 0}, Vec3{-90, 0, 0}}) {
    host::Camera& camera = AddCamera({}, euler);
    camera.object().SetPosition(camera.object().forward() * -5.0f);
    RgbImage image = Draw(camera);
    EXPECT_EQ(At(image, 32, 24).r, 255) << euler.x << " " << euler.y;
    camera.enabled = false;
  }
}

TEST_F(GlesRenderTest, ACameraWhoseLayersExcludeTheBoxShowsOnlyTheClearColour) {
  host::Camera& camera = AddCamera({0, 0, -5});
  host::MeshRenderer& box = AddBox({0, 0, 0}, Colour{1, 0, 0});
  box.object().set_layer(host::kCarLayer);
  camera.drawnLayers = host::kAllLayers & ~host::LayerBit(host::kCarLayer);
  RgbImage image = Draw(camera);
  for (int y = 0; y < image.height(); y += 3)
    for (int x = 0; x < image.width(); x += 3)
      ASSERT_TRUE(IsClear(At(image, x, y))) << x << "," << y;
  camera.drawnLayers = host::LayerBit(host::kCarLayer);
  EXPECT_EQ(At(Draw(camera), 32, 24).r, 255);
}

TEST_F(GlesRenderTest, ADirectionalLightMakesTheFaceItShinesOnBrighter) {
  // Looking at a corner of the box: its -x face on the left of the picture, its -z face on the
  // right. The light shines along +x, onto the -x face only.
  host::Camera& camera = AddCamera({-4, 0, -4}, {0, 45, 0});
  AddBox({0, 0, 0}, Colour{0.8f, 0.8f, 0.8f}, true, {2, 2, 2});
  host::SceneObject& sun = Object("Sun");
  sun.SetEulerAngles({0, 90, 0});
  sun.Add<host::Light>().intensity = 1;
  renderer().settings.fog = false;
  RgbImage image = Draw(camera);
  Pixel lit = At(image, 24, 24), shaded = At(image, 40, 24);
  EXPECT_FALSE(IsClear(lit));
  EXPECT_FALSE(IsClear(shaded));
  EXPECT_GT(lit.sum(), shaded.sum() + 150);
}

// Each count of lamps is a shader of its own: every lamp that is on lights the tile in front of
// it, and no other. (The light is worked out at the corners, so each tile is small.)
TEST_F(GlesRenderTest, EveryLampLightsTheTileInFrontOfItWhateverHowManyAreOn) {
  host::Camera& camera = AddCamera({0, 0, -5});
  renderer().settings.fog = false;
  renderer().settings.ambientMode = host::AmbientMode::kFlat;
  renderer().settings.ambientColour = Colour::Black();
  const float xs[4] = {-3, -1, 1, 3};
  host::Light* lamps[4];
  for (int i = 0; i < 4; ++i) {
    AddBox({xs[i], 0, 1}, Colour{1, 1, 1}, true, {0.6f, 0.6f, 0.2f});
    host::SceneObject& o = Object("Lamp");
    o.SetPosition({xs[i], 0, 0.4f});
    host::Light& l = o.Add<host::Light>();
    l.kind = host::LightKind::kPoint;
    l.range = 1.2f;
    l.intensity = 4;
    lamps[i] = &l;
  }
  for (int on = 0; on <= 4; ++on) {
    for (int i = 0; i < 4; ++i) lamps[i]->enabled = i < on;
    RgbImage image = Draw(camera);
    for (int i = 0; i < 4; ++i) {
      // The tiles are 5.9 units off: 24 pixels are 5.9 * tan 30 units.
      const int x = 32 + static_cast<int>(std::lround(xs[i] * 24 / (5.9f * 0.57735f)));
      const Pixel p = At(image, x, 24);
      if (i < on)
        EXPECT_GT(p.sum(), 300) << on << " lamps on, lamp " << i;
      else
        EXPECT_LT(p.sum(), 30) << on << " lamps on, lamp " << i;
    }
  }
}

// A flat ambient light comes alike from every side; a gradient from the sky above.
TEST_F(GlesRenderTest, TheAmbientLightIsFlatOrComesFromTheSkyAbove) {
  host::Camera& camera = AddCamera({0, 5, 0}, {90, 0, 0});
  renderer().settings.fog = false;
  AddBox({0, 0, 0}, Colour{1, 1, 1}, true, {4, 1, 4});
  host::RenderSettings& s = renderer().settings;
  s.ambientColour = Colour{0, 0.5f, 0};
  s.ambientSky = Colour{0.5f, 0, 0};
  s.ambientEquator = Colour{0, 0, 0.5f};
  s.ambientGround = Colour{0, 0, 0};
  s.ambientMode = host::AmbientMode::kFlat;
  const Pixel flat = At(Draw(camera), 32, 24);
  s.ambientMode = host::AmbientMode::kGradient;
  const Pixel gradient = At(Draw(camera), 32, 24);
  EXPECT_NEAR(flat.r, 0, 2);
  EXPECT_NEAR(flat.g, 128, 3);
  EXPECT_NEAR(gradient.r, 128, 3);  // the top faces the sky
  EXPECT_NEAR(gradient.g, 0, 2);
  EXPECT_NEAR(gradient.b, 0, 2);
}

// Half-see-through panes before an opaque wall, made nearest first: drawn farthest first, each
// blends over what is behind it, so the nearest pane's colour weighs most. Drawn the other way
// round the far pane would weigh most.
TEST_F(GlesRenderTest, SeeThroughSurfacesBlendFarthestFirstOverTheOpaqueOnes) {
  host::Camera& camera = AddCamera({0, 0, -5});
  renderer().settings.fog = false;
  auto pane = [&](float z, Colour c) {
    host::MeshRenderer& r = AddBox({0, 0, z}, c, false, {3, 3, 0.05f});
    auto m = std::make_shared<host::Material>(*r.material);
    m->transparent = true;
    r.material = m;
  };
  pane(0, Colour{1, 0, 0, 0.5f});
  pane(1, Colour{0, 1, 0, 0.5f});
  AddBox({0, 0, 2}, Colour{0, 0, 1}, false, {4, 4, 0.1f});
  pane(3, Colour{1, 1, 1, 0.5f});  // behind the wall: hidden
  Pixel p = At(Draw(camera), 32, 24);
  EXPECT_NEAR(p.r, 128, 4);
  EXPECT_NEAR(p.g, 64, 4);
  EXPECT_NEAR(p.b, 64, 4);
}

// A tall box on a lit floor, seen from straight above, the sun shining along +x and down: the
// floor is darker on the box's +x side than on its -x side, where it is as bright as far away.
TEST_F(GlesRenderTest, ABoxThrowsItsShadowOnTheGroundAwayFromTheSun) {
  host::Camera& camera = AddCamera({0, 10, 0}, {90, 0, 0});
  renderer().settings.fog = false;
  AddBox({0, -0.1f, 0}, Colour{0.8f, 0.8f, 0.8f}, true, {30, 0.2f, 30});
  AddBox({0, 1, 0}, Colour{0.8f, 0.8f, 0.8f}, true, {1, 2, 1});
  host::SceneObject& sun = Object("Sun");
  sun.SetEulerAngles({45, 90, 0});
  sun.Add<host::Light>();
  RgbImage image = Draw(camera);
  // 4.2 pixels a unit on the floor; +x is to the right.
  Pixel away = At(image, 38, 24), towards = At(image, 26, 24), far = At(image, 6, 40);
  EXPECT_LT(away.sum() + 100, towards.sum());
  EXPECT_NEAR(towards.sum(), far.sum(), 6);
  EXPECT_GT(renderer().stats().shadowCasters, 0);
  // Without shadows both sides are alike.
  renderer().settings.shadows = false;
  image = Draw(camera);
  EXPECT_NEAR(At(image, 38, 24).sum(), At(image, 26, 24).sum(), 6);
}

// A particle is a soft disc facing the camera: solid in its middle, clear at its rim; a mark
// lies on the floor where it was laid.
TEST_F(GlesRenderTest, AParticleIsASoftDiscAndAMarkLiesOnTheFloor) {
  host::Camera& camera = AddCamera({0, 0, -5});
  renderer().settings.fog = false;
  host::ParticleLook look;
  look.startColour = look.endColour = Colour{1, 1, 1, 1};
  look.startSize = look.endSize = 2;
  look.life = 10;
  renderer().effects.Emit(look, {0, 0, 0}, {});
  renderer().effects.Mark({1.5f, -1, -1}, {1.5f, -1, 1}, {0, 1, 0}, 0.6f, Colour{1, 0, 0, 1});
  camera.object().SetPosition({0, 3, -5});
  AimAtOrigin(camera);
  RgbImage image = Draw(camera);
  Pixel middle = At(image, 32, 24);
  EXPECT_GT(middle.r, 200);
  EXPECT_GT(middle.g, 200);
  int red = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) red += At(image, x, y).r > At(image, x, y).g + 60;
  EXPECT_GT(red, 20);
}

TEST_F(GlesRenderTest, TheTopRowOfTheImageIsTheTopOfThePicture) {
  host::Camera& camera = AddCamera({0, 0, -5});
  AddBox({0, 1.2f, 0}, Colour{1, 0, 0});
  RgbImage image = Draw(camera);
  int red_upper = 0, red_lower = 0;
  for (int y = 0; y < image.height(); ++y)
    (y < image.height() / 2 ? red_upper : red_lower) += At(image, 32, y).r == 255;
  EXPECT_GT(red_upper, 5);
  EXPECT_EQ(red_lower, 0);
}

TEST_F(GlesRenderTest, ALargeTargetRendersAndReadsBack) {
  host::Camera& camera = AddCamera({0, 0, -5}, {}, 3840, 2400);
  AddBox({0, 0, 0}, Colour{1, 0, 0});
  RgbImage image = Draw(camera);
  ASSERT_EQ(image.width(), 3840);
  ASSERT_EQ(image.height(), 2400);
  EXPECT_EQ(At(image, 1920, 1200).r, 255);
  EXPECT_TRUE(IsClear(At(image, 3839, 2399)));
  EXPECT_TRUE(IsClear(At(image, 0, 0)));
}

TEST_F(GlesRenderTest, AntiAliasingGivesMultisampledPicturesThatSmoothEdges) {
  renderer().quality.SetAntiAliasing(4);
  host::Camera& camera = AddCamera({0, 0, -5}, {0, 0, 0});
  host::MeshRenderer& box = AddBox({0, 0, 0}, Colour{1, 0, 0});
  box.object().SetEulerAngles({0, 0, 30});  // slanted edges
  RgbImage image = Draw(camera);
  EXPECT_EQ(renderer().Samples(*camera.target), 4);
  EXPECT_EQ(renderer().ScreenSamples(), 4);
  int blended = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      Pixel p = At(image, x, y);
      blended += p.r > 20 && p.r < 235 && p.b > 20 && p.b < 235;
    }
  EXPECT_GT(blended, 10);  // edge pixels mix the box and the clear colour

  auto single = std::make_shared<host::RenderTarget>(64, 48, host::ColourFormat::kRgba8, true, 1);
  camera.target = single;
  Draw(camera);
  EXPECT_EQ(renderer().Samples(*single), 1);
}

TEST_F(GlesRenderTest, APictureShowsTopRowUpAndTintedByTheMaterial) {
  // A 1 x 4 picture: white in the top half, black below, on a quad facing the camera. The
  // pixels looked at sit where filtering mixes only texels of one colour.
  auto picture = std::make_shared<host::RgbImage>(1, 4);
  picture->Set(0, 0, 255, 255, 255);
  picture->Set(0, 1, 255, 255, 255);
  host::Camera& camera = AddCamera({0, 0, -3});
  host::MeshBuilder b;
  b.Quad({-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}, {0, 0, -1},
         {{0, 1}, {1, 1}, {1, 0}, {0, 0}});
  auto& r = Object("Sign").Add<host::MeshRenderer>();
  r.mesh = b.BuildShared();
  auto material = std::make_shared<host::Material>();
  material->colour = Colour{1, 0.5f, 1};
  material->picture = picture;
  material->lit = false;
  r.material = material;
  RgbImage image = Draw(camera);
  Pixel top = At(image, 32, 17), bottom = At(image, 32, 31);
  EXPECT_EQ(top.r, 255);
  EXPECT_NEAR(top.g, 128, 2);
  EXPECT_EQ(bottom.sum(), 0);
}

TEST_F(GlesRenderTest, TheSkyIsLighterAtTheHorizonThanOverhead) {
  host::Camera& camera = AddCamera({0, 0, 0}, {-30, 0, 0}, 64, 48);  // looking up a little
  camera.clearMode = host::ClearMode::kSky;
  RgbImage image = Draw(camera);
  EXPECT_GT(At(image, 32, 47).sum(), At(image, 32, 0).sum());
}

TEST_F(GlesRenderTest, TheScreenHasTheRequestedSizeOffScreen) {
  renderer().screen.SetResolution(320, 200, false);
  auto& camera = Object("Eye").Add<host::Camera>();
  camera.clearMode = host::ClearMode::kColour;
  camera.clearColour = kClear;
  Frames(1);
  RgbImage image = renderer().ReadBackScreen();
  EXPECT_EQ(image.width(), 320);
  EXPECT_EQ(image.height(), 200);
  EXPECT_TRUE(IsClear(At(image, 160, 100)));
}

}  // namespace
