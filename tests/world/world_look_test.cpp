// What the open world draws: the land, the props and markers, the gates, the cars' wheels and
// the cameras of the start-up turn.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/models/car_model.h"
#include "content/scenes/open_world_scene.h"
#include "content/world/world_map.h"
#include "host/engine.h"
#include "host/process_state.h"
#include "host/render/camera.h"
#include "host/render/mesh_renderer.h"
#include "host/wheel_collider.h"
#include "host_bullet/bullet_physics.h"
#include "host_kinematic/kinematic_physics.h"
#include "missions/start_mission.h"
#include "missions/start_mission1.h"
#include "missions/start_mission2.h"
#include "missions/start_mission3.h"
#include "missions/start_mission4.h"
#include "shared/state.h"
#include "world/car_koordinaten.h"

namespace {

class WorldLookTest : public ::testing::Test {
 protected:
  ~WorldLookTest() override {
    engine.reset();
    host::ResetProcessState();
  }
  void Load(bool bullet) {
    engine.reset();
    host::EngineServices services;
    if (bullet)
      services.physics = std::make_unique<host::BulletPhysics>();
    else
      services.physics = std::make_unique<host::KinematicPhysics>();
    engine = std::make_unique<host::Engine>(std::move(services));
    engine->RegisterScene(4, "open world", content::BuildOpenWorld);
    engine->LoadScene(4);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->Step(0.02f);
  }
  host::SceneObject* ActiveCar() {
    for (host::SceneObject* root : engine->rootObjects())
      if (root->Get<car_koordinaten>() && root->activeInScene()) return root;
    return nullptr;
  }
  static std::vector<host::MeshRenderer*> Shown(host::SceneObject& o) {
    std::vector<host::MeshRenderer*> out;
    for (host::MeshRenderer* r : o.FindAllInSubtree<host::MeshRenderer>(true))
      if (r->shown()) out.push_back(r);
    return out;
  }

  std::unique_ptr<host::Engine> engine;
};

// Each car on its wheels at the waterfront: the wheels on show are the wheel drive's copies,
// one on each wheel collider, touching the ground; the body stands just above it.
TEST_F(WorldLookTest, EveryCarShowsItsWheelDriveWheelsOnTheGroundAndItsBodyJustAbove) {
  const content::HeightField& ground = content::OpenWorldMap().ground;
  for (int chosen = 0; chosen < 5; ++chosen) {
    SCOPED_TRACE(chosen);
    shared::CarSwitcher::car_richtig_anzahl = chosen;
    Load(true);
    Frames(60);  // lands and comes to rest
    host::SceneObject* car = ActiveCar();
    ASSERT_NE(car, nullptr);
    const auto wheels = car->FindAllInSubtree<host::WheelCollider>();
    ASSERT_EQ(wheels.size(), 4u);
    size_t wheel_meshes = 0;
    for (host::WheelCollider* w : wheels) {
      ASSERT_EQ(w->object().childCount(), 1u) << w->object().name();
      host::SceneObject& shape = w->object().GetChild(0);
      const auto drawn = Shown(shape);
      ASSERT_EQ(drawn.size(), 1u) << w->object().name();
      wheel_meshes += drawn.size();
      const host::Bounds b = drawn[0]->worldBounds();
      const float under = ground.At(shape.position().x, shape.position().z);
      EXPECT_NEAR(b.min.y, under, 0.06f) << w->object().name();
      EXPECT_NEAR(b.max.y - b.min.y, 2 * w->radius, 0.05f) << w->object().name();
    }
    // Besides the wheels only the body and its glass are drawn (the lamps start off).
    const auto all = Shown(*car);
    ASSERT_EQ(all.size(), wheel_meshes + 2);
    host::SceneObject* model = car->Find("Model");
    ASSERT_NE(model, nullptr);
    const host::MeshRenderer* body = model->Get<host::MeshRenderer>();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->shown());
    const float under = ground.At(car->position().x, car->position().z);
    EXPECT_GT(body->worldBounds().min.y, under);
    EXPECT_LT(body->worldBounds().min.y, under + 0.3f);
  }
}

// The intro camera draws over the chase camera while the start-up turn runs; then it is put
// away with the start-up screen and the chase camera draws alone.
TEST_F(WorldLookTest, TheIntroCameraDrawsOverTheChaseCameraUntilTheStartUpTurnEnds) {
  Load(false);
  host::SceneObject* intro = engine->FindByPath("Intro/Intro camera");
  host::SceneObject* chase = engine->FindByPath("Main Camera");
  ASSERT_NE(intro, nullptr);
  ASSERT_NE(chase, nullptr);
  host::Camera* intro_camera = intro->Get<host::Camera>();
  host::Camera* chase_camera = chase->Get<host::Camera>();
  ASSERT_NE(intro_camera, nullptr);
  ASSERT_NE(chase_camera, nullptr);
  EXPECT_GT(intro_camera->depth, chase_camera->depth);
  Frames(1);
  EXPECT_EQ(intro_camera->renderCount(), 1);
  EXPECT_EQ(chase_camera->renderCount(), 1);
  Frames(40);
  EXPECT_FALSE(intro->activeInScene());
  EXPECT_FALSE(engine->FindByPath("Canvas/StartScreen")->activeInScene());
  const long intro_frames = intro_camera->renderCount();
  EXPECT_GT(intro_frames, 10);
  EXPECT_LT(intro_frames, 41);
  Frames(5);
  EXPECT_EQ(intro_camera->renderCount(), intro_frames);
  EXPECT_EQ(chase_camera->renderCount(), 46);
}

// Markers glow and show with their objects; every gate is an arch, the last one of a course
// drawn apart from the others, and the finish apart again; the land is one static part.
TEST_F(WorldLookTest, MarkersGatesPropsAndTheLandHaveTheirOwnShapes) {
  Load(false);
  for (const char* name :
       {start_mission::kMarkerName, start_mission1::kMarkerName, start_mission2::kMarkerName,
        start_mission4::kMarkerName, start_mission3::kMarkerName}) {
    SCOPED_TRACE(name);
    host::SceneObject* marker = engine->FindByPath(std::string("World/") + name);
    ASSERT_NE(marker, nullptr);
    host::MeshRenderer* r = marker->Get<host::MeshRenderer>();
    ASSERT_NE(r, nullptr);
    EXPECT_FALSE(r->material->lit);
    EXPECT_FALSE(r->isStatic());  // it comes and goes with the missions
    EXPECT_EQ(r->shown(), marker->activeInScene());
  }
  host::SceneObject* world = engine->FindByPath("World");
  int courses = 0;
  for (host::SceneObject* course : world->children()) {
    if (course->name().rfind("Course", 0) != 0) continue;
    ++courses;
    SCOPED_TRACE(course->name());
    std::vector<const host::Mesh*> meshes;
    for (host::SceneObject* gate : course->children()) {
      host::MeshRenderer* r = gate->Get<host::MeshRenderer>();
      ASSERT_NE(r, nullptr) << gate->name();
      EXPECT_FALSE(r->isStatic());
      meshes.push_back(r->mesh.get());
    }
    ASSERT_GE(meshes.size(), 3u);  // two gates at least and the finish
    const size_t last = meshes.size() - 2, finish = meshes.size() - 1;
    for (size_t i = 0; i < last; ++i) EXPECT_EQ(meshes[i], meshes[0]);
    EXPECT_NE(meshes[last], meshes[0]);
    EXPECT_NE(meshes[finish], meshes[0]);
    EXPECT_NE(meshes[finish], meshes[last]);
  }
  EXPECT_EQ(courses, 6);
  // Every prop is drawn; what a car knocks about or a script moves is not merged.
  for (host::SceneObject* prop : world->Find("Props")->children()) {
    if (prop->name() == "Orbit camera") continue;
    SCOPED_TRACE(prop->name());
    host::MeshRenderer* r = prop->Get<host::MeshRenderer>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->isStatic(), prop->Get<host::RigidBody>() == nullptr);
  }
  host::SceneObject* land = world->Find("Land");
  ASSERT_NE(land, nullptr);
  ASSERT_NE(land->Get<host::MeshRenderer>(), nullptr);
  EXPECT_TRUE(land->Get<host::MeshRenderer>()->isStatic());
}

}  // namespace
