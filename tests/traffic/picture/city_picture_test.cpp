// The city's streets from the chase camera: traffic cars and pedestrians are in the picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "content/scenes/scene_list.h"
#include "host/engine.h"
#include "host/image/png_encoder.h"
#include "host/process_state.h"
#include "host/render/camera.h"
#include "host/render/renderer.h"
#include "host/traffic/pedestrians.h"
#include "host/traffic/traffic.h"
#include "host/ui.h"
#include "host_bullet/bullet_physics.h"
#include "host_gles/gles_backend.h"

namespace {

using host::Vec3;

// In front of the camera, near enough to be more than a few pixels.
bool InView(const host::SceneObject& camera, Vec3 p) {
  const Vec3 to = p - camera.position();
  const float d = host::Length(to);
  return d > 3 && d < 140 && host::Dot(to / d, camera.forward()) > 0.8f;
}

TEST(CityPicture, TheStreetsShowTrafficAndPeople) {
  host::ResetProcessState();
  host::EngineServices services;
  services.physics = std::make_unique<host::BulletPhysics>();
  host::Engine engine(std::move(services));
  if (!host::UseGlesOffscreen(engine)) GTEST_SKIP() << "no OpenGL ES here";
  content::RegisterScenes(engine);
  const char* keep = std::getenv("DRIVE_CITY_PICTURE");
  host::Renderer& renderer = engine.Get<host::Renderer>();
  renderer.screen.SetResolution(keep ? 1280 : 320, keep ? 720 : 180, false);
  engine.LoadScene(4);
  for (int i = 0; i < 50; ++i) engine.Step(0.02f);
  for (const char* path : {"Canvas/DrivingScreen/Controls/MapToggle", "Canvas/MapPanel/city",
                           "Canvas/DrivingScreen/Controls/MapToggle"})
    engine.FindByPath(path)->Get<host::Button>()->Click();
  host::SceneObject& camera = *engine.FindByPath("Main Camera");
  // Nothing is drawn while the traffic settles; then the first moment with cars and people in
  // front of the camera is the picture.
  auto* lens = camera.Get<host::Camera>();
  lens->enabled = false;
  auto* traffic = engine.FindFirst<host::traffic::TrafficSystem>();
  auto* walkers = engine.FindFirst<host::traffic::PedestrianSystem>();
  ASSERT_NE(traffic, nullptr);
  ASSERT_NE(walkers, nullptr);
  int cars = 0, people = 0;
  for (int i = 0; i < 50 * 90 && (cars < 3 || people < 2 || i < 50 * 8); ++i) {
    engine.Step(0.02f);
    cars = people = 0;
    for (auto* c : traffic->cars()) cars += InView(camera, c->object().position());
    for (auto* p : walkers->walkers()) people += InView(camera, p->ground());
  }
  EXPECT_GE(cars, 3);
  EXPECT_GE(people, 2);
  lens->enabled = true;
  engine.Step(0.02f);
  host::RgbImage image = renderer.ReadBackScreen();
  if (keep) host::WritePng(keep, image);
  host::ResetProcessState();
}

}  // namespace
