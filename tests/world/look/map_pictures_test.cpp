// The open world as a player sees it from each map area: the chosen car put at the area's start
// on Bullet, landed, and the chase camera's picture drawn off-screen through EGL. Set
// WORLD_PICTURES to a folder to keep the pictures (one PNG per area) for a look by eye, and
// WORLD_PICTURES_SIZE (e.g. 1280x720) for larger ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "content/scenes/open_world_scene.h"
#include "host/engine.h"
#include "host/image/png_encoder.h"
#include "host/physics.h"
#include "host/process_state.h"
#include "host/render/camera.h"
#include "host/render/renderer.h"
#include "host_bullet/bullet_physics.h"
#include "host_gles/gles_backend.h"
#include "shared/state.h"
#include "world/car_koordinaten.h"
#include "world/spawn_points.h"

namespace {

using host::Colour;
using host::RgbImage;

struct Size {
  int width = 320, height = 180;
};
const Size kSize = [] {
  Size s;
  if (const char* asked = std::getenv("WORLD_PICTURES_SIZE"))
    if (std::sscanf(asked, "%dx%d", &s.width, &s.height) != 2 || s.width < 16 || s.height < 16)
      s = Size{};
  return s;
}();
const int kWidth = kSize.width, kHeight = kSize.height;

struct Pixel {
  int r, g, b;
};

Pixel At(const RgbImage& image, int x, int y) {
  const uint8_t* p = image.row(y) + 3 * x;
  return {p[0], p[1], p[2]};
}

// Near some colour of the sky's gradient from its top to the horizon.
bool SkyLike(Pixel p, const host::RenderSettings& s) {
  auto byte = [](float v) { return v * 255.0f; };
  for (int k = 0; k <= 16; ++k) {
    const Colour c = host::Mix(s.skyTop, s.skyHorizon, static_cast<float>(k) / 16);
    if (std::abs(byte(c.r) - static_cast<float>(p.r)) < 24 &&
        std::abs(byte(c.g) - static_cast<float>(p.g)) < 24 &&
        std::abs(byte(c.b) - static_cast<float>(p.b)) < 24)
      return true;
  }
  return false;
}

struct Region {
  float x0, y0, x1, y1;  // fractions of the picture
};

float SkyShare(const RgbImage& image, Region r, const host::RenderSettings& s) {
  int sky = 0, all = 0;
  for (int y = static_cast<int>(r.y0 * kHeight); y < static_cast<int>(r.y1 * kHeight); ++y)
    for (int x = static_cast<int>(r.x0 * kWidth); x < static_cast<int>(r.x1 * kWidth); ++x) {
      ++all;
      sky += SkyLike(At(image, x, y), s) ? 1 : 0;
    }
  return all ? static_cast<float>(sky) / static_cast<float>(all) : 0;
}

// Colours told apart in steps of 16 per channel.
size_t Shades(const RgbImage& image, Region r) {
  std::set<int> shades;
  for (int y = static_cast<int>(r.y0 * kHeight); y < static_cast<int>(r.y1 * kHeight); ++y)
    for (int x = static_cast<int>(r.x0 * kWidth); x < static_cast<int>(r.x1 * kWidth); ++x) {
      const Pixel p = At(image, x, y);
      shades.insert((p.r / 16) << 8 | (p.g / 16) << 4 | (p.b / 16));
    }
  return shades.size();
}

class MapPicturesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host::ResetProcessState();
    host::EngineServices services;
    services.physics = std::make_unique<host::BulletPhysics>();
    engine = std::make_unique<host::Engine>(std::move(services));
    if (!host::UseGlesOffscreen(*engine)) GTEST_SKIP() << "no OpenGL ES off-screen context";
    renderer().screen.SetResolution(kWidth, kHeight, false);
    engine->RegisterScene(4, "open world", content::BuildOpenWorld);
  }
  void TearDown() override {
    engine.reset();
    host::ResetProcessState();
  }
  host::Renderer& renderer() { return engine->Get<host::Renderer>(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->Step(0.02f);
  }
  host::SceneObject* ActiveCar() {
    for (host::SceneObject* root : engine->rootObjects())
      if (root->Get<car_koordinaten>() && root->activeInScene()) return root;
    return nullptr;
  }
  // Runs `n` frames without drawing them (drawing the whole world is slow on a software
  // renderer), then draws one.
  void FramesUndrawn(int n) {
    std::vector<host::Camera*> cameras;
    for (host::SceneObject* root : engine->rootObjects())
      for (host::Camera* c : root->FindAllInSubtree<host::Camera>(true))
        if (c->enabled) cameras.push_back(c);
    for (host::Camera* c : cameras) c->enabled = false;
    Frames(n);
    for (host::Camera* c : cameras) c->enabled = true;
    Frames(1);
  }
  void Keep(const RgbImage& image, const std::string& name) {
    if (const char* folder = std::getenv("WORLD_PICTURES"))
      host::WritePng(std::filesystem::path(folder) / (name + ".png"), image);
  }

  std::unique_ptr<host::Engine> engine;
};

TEST_F(MapPicturesTest, EveryMapAreaShowsGroundUnderTheHorizonAndSkyAboveIt) {
  // The map buttons' operations, in the order of the spawn points.
  void (*const maps[5])(car_koordinaten&) = {
      [](car_koordinaten& k) { k.waterfront_koordinaten(); },
      [](car_koordinaten& k) { k.mountain(); }, [](car_koordinaten& k) { k.city(); },
      [](car_koordinaten& k) { k.airport(); }, [](car_koordinaten& k) { k.race_arena(); }};
  // Each area with another of the cars, so that every car is seen once.
  for (int m = 0; m < 5; ++m) {
    const world::SpawnPoint& spawn = world::kSpawnPoints[static_cast<size_t>(m)];
    SCOPED_TRACE(spawn.map);
    shared::CarSwitcher::car_richtig_anzahl = m;
    engine->LoadScene(4);
    FramesUndrawn(30);  // the start-up turn
    host::SceneObject* car = ActiveCar();
    ASSERT_NE(car, nullptr);
    maps[m](*car->Get<car_koordinaten>());
    FramesUndrawn(90);  // lands, and the chase camera settles behind it
    const RgbImage image = renderer().ReadBackScreen();
    ASSERT_EQ(image.width(), kWidth);
    Keep(image, std::string("map ") + spawn.map);
    const host::RenderSettings& s = renderer().settings;
    // Sky over the picture's top (between the towers in the city), the land (and the car) at
    // its bottom.
    EXPECT_GT(SkyShare(image, {0, 0, 1, 0.1f}, s), 0.3f);
    EXPECT_LT(SkyShare(image, {0, 0.7f, 1, 1}, s), 0.05f);
    // Not one flat colour: the ground's facets, the road and its markings, the car.
    EXPECT_GT(Shades(image, {0, 0.55f, 1, 1}), 12u);
    RecordProperty(std::string("draw calls ") + spawn.map, renderer().stats().drawCalls);
  }
}

// The start-up turn's frames show the intro camera's view, drawn over the chase camera's; then
// the chase camera's view comes.
TEST_F(MapPicturesTest, TheFirstFramesShowTheIntroViewThenTheChaseView) {
  engine->LoadScene(4);
  Frames(2);
  const RgbImage intro = renderer().ReadBackScreen();
  Keep(intro, "intro");
  FramesUndrawn(59);
  const RgbImage chase = renderer().ReadBackScreen();
  Keep(chase, "chase");
  int differ = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const Pixel a = At(intro, x, y), b = At(chase, x, y);
      differ += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 60 ? 1 : 0;
    }
  EXPECT_GT(differ, kWidth * kHeight / 10);
  // Both views are of the land under the sky.
  for (const RgbImage* image : {&intro, &chase}) {
    EXPECT_GT(SkyShare(*image, {0, 0, 1, 0.1f}, renderer().settings), 0.3f);
    EXPECT_LT(SkyShare(*image, {0, 0.7f, 1, 1}, renderer().settings), 0.05f);
  }
}

// A car flung sideways along the waterfront's road on Bullet: its sliding tyres lay skid marks
// on the road and puff smoke, and both are in the chase camera's picture.
TEST_F(MapPicturesTest, ASlidingCarLeavesSkidMarksAndSmoke) {
  shared::CarSwitcher::car_richtig_anzahl = 0;
  engine->LoadScene(4);
  FramesUndrawn(30);
  host::SceneObject* car = ActiveCar();
  ASSERT_NE(car, nullptr);
  FramesUndrawn(60);  // landed
  EXPECT_EQ(renderer().effects.markCount(), 0u);
  auto* body = car->Get<host::RigidBody>();
  ASSERT_NE(body, nullptr);
  for (int i = 0; i < 40; ++i) {
    // Rolling on and pushed to its right: the tyres slip sideways.
    body->set_velocity(car->forward() * 5.0f + car->right() * 6.0f);
    FramesUndrawn(1);
  }
  EXPECT_GT(renderer().effects.markCount(), 20u);
  EXPECT_GT(renderer().effects.particleCount(), 10u);
  Keep(renderer().ReadBackScreen(), "sliding car");

}

}  // namespace
