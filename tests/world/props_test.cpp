/*
 * Tries the small scripts of the world's props one by one, each on an object made for the test.
 * Contacts come from a named body moved into the prop, or from a direct call of its collision
 * handler where the moment of the scene load matters. The timed scripts are stepped with chosen
 * frame lengths, so their results can be worked out exactly.
 */
#include <string>

#include "host/audio_source.h"
#include "host/input.h"
#include "host/physics.h"
#include "host_fixture.h"
#include "shared/state.h"
#include "world/camera_position.h"
#include "world/destroy_cubes.h"
#include "world/enable_object.h"
#include "world/frontlights.h"
#include "world/roation_reifen.h"
#include "world/testsound.h"
#include "world/testtest.h"

namespace {

class PropsTest : public test::HostTest {
 protected:
  // An object named `name` drives into `prop`.
  void Hit(host::SceneObject& prop, const char* name) {
    host::SceneObject& o = Object(name);
    // One frame apart and one frame together, so the contact begins in the second frame. The
    // object is destroyed afterwards and cannot touch the prop again.
    o.SetPosition(prop.position() + host::Vec3{0, 0, 10});
    o.Add<host::RigidBody>();
    o.Add<host::BoxCollider>();
    Frames(1, 0.02f);
    o.SetPosition(prop.position());
    Frames(1, 0.02f);
    engine->Destroy(o);
  }
};

TEST_F(PropsTest, TheBarrierSendsOnlyAPlayerCarToTheRace) {
  bool race_loaded = false;
  engine->RegisterScene(1, "race", [&](host::Engine&) { race_loaded = true; });
  host::SceneObject& barrier = Object("barrier");
  barrier.Add<host::BoxCollider>().set_size({4, 1, 1});
  auto& d = barrier.Add<DestroyCubes>();
  host::ObjectRef* groups[] = {&d.objecten,         &d.canvas_objecten,  &d.canvas1_objecten,
                               &d.canvas2_objecten, &d.canvas3_objecten, &d.canvas4_objecten};
  for (host::ObjectRef* g : groups) *g = Object(g->field());
  // Off beforehand, so that finding it on shows the contact did it.
  d.canvas_objecten->SetActiveFlag(false);

  // Each differs from a player car's name by a capital or a number, so the match has to be exact.
  for (const char* near_miss : {"truck", "Truck (1)", "SportsCar (4)", "sportsCar (2)"})
    Hit(barrier, near_miss);
  Frames(1);
  EXPECT_FALSE(race_loaded);
  EXPECT_FALSE(DestroyCubes::race_bool_start);

  {
    // The contact as the physics delivers it; the load waits for the end of the call.
    host::Engine::CallScope contact_call(*engine);
    host::SceneObject& truck = Object("Truck");
    d.onCollision({truck, truck.Add<host::BoxCollider>(), {}});
    EXPECT_TRUE(d.canvas_objecten->activeFlag());
    for (host::ObjectRef* g :
         {&d.canvas1_objecten, &d.canvas2_objecten, &d.canvas3_objecten, &d.canvas4_objecten})
      EXPECT_FALSE((*g)->activeFlag()) << g->field();
    EXPECT_TRUE(DestroyCubes::race_bool_start);
  }
  // The load ran as the scope closed, which is why the groups are checked inside it.
  EXPECT_TRUE(race_loaded);
}

TEST_F(PropsTest, ACrateVanishesOnTheFirstFrameItsTimeIsBelowZero) {
  host::SceneObject& crate = Object("crate");
  crate.Add<host::BoxCollider>();
  auto& e = crate.Add<enable_object>();
  Hit(crate, "Crate");  // not a car
  // Six seconds without a car's touch must not start the countdown.
  Frames(300, 0.02f);
  EXPECT_TRUE(crate.activeFlag());
  EXPECT_FALSE(e.hallo);

  Hit(crate, "SportsCar (5)");
  EXPECT_TRUE(e.hallo);
  // Halves and quarters are exact in floating point: 0.5 less 0.5 is exactly 0, and the next frame
  // makes it -0.25.
  e.timeLeft = 0.5f;
  Frames(1, 0.5f);  // exactly 0: still there
  EXPECT_EQ(e.timeLeft, 0.0f);
  EXPECT_TRUE(crate.activeFlag());
  Frames(1, 0.25f);
  EXPECT_FALSE(crate.activeFlag());
}

TEST_F(PropsTest, TheSoundRigRampsWhileTheButtonIsHeldAndCountsItsFrames) {
  host::SceneObject& rig = Object("rig");
  auto& t = rig.Add<testsound>();
  host::AudioSource* s[3];
  for (auto*& a : s) a = &rig.Add<host::AudioSource>();
  t.audioSource = *s[0];
  t.audioSource1 = *s[1];
  t.audioSource2 = *s[2];
  s[0]->set_pitch(0.8f);
  s[1]->set_volume(0.5f);
  s[2]->set_volume(0);
  host::Input& input = engine->Get<host::Input>();

  // Pressed and let go between two frames, so no frame finds the button held.
  input.PressPointerButton(0);
  input.ReleasePointerButton(0);
  Frames(1);
  EXPECT_FALSE(t.hallo);
  EXPECT_EQ(t.zahl1, 0);

  input.PressPointerButton(0);
  Frames(3);
  EXPECT_EQ(log->Count("Pressed primary button.1"), 1);
  EXPECT_EQ(log->Count("Pressed primary button.3"), 1);
  // The first held frame found the pitch at 0.8: the first layer goes quiet, the second up.
  EXPECT_EQ(s[0]->volume(), 0.0f);
  // Three held frames raise the pitch by 0.01 each, from 0.8 to 0.83.
  EXPECT_NEAR(s[0]->pitch(), 0.83f, 1e-5f);
  // The volume was 0.5, so the first held frame must set it to 1. Three steps of 0.0035 then leave
  // 0.9895, while the third source rises from 0 to 0.0105.
  EXPECT_NEAR(s[1]->volume(), 1 - 3 * 0.0035f, 1e-5f);
  EXPECT_NEAR(s[2]->volume(), 3 * 0.0035f, 1e-5f);
  EXPECT_EQ(s[1]->pitch(), s[0]->pitch());
  input.ReleasePointerButton(0);
  Frames(5);
  EXPECT_EQ(t.zahl1, 3);  // frozen once let go
  EXPECT_NEAR(s[0]->pitch(), 0.83f, 1e-5f);
}

TEST_F(PropsTest, SmallPropsDoTheirOneThing) {
  host::SceneObject& tyre = Object("tyre");
  tyre.Add<roation_reifen>();
  // With time stopped, ten frames must not turn the tyre, so its turn follows the scaled time and
  // not the frame count.
  engine->time().timeScale = 0;
  Frames(10);
  EXPECT_NEAR(host::Angle(tyre.rotation(), host::Quat::Identity()), 0, 1e-4f);
  engine->time().timeScale = 1;
  Frames(1, 0.5f);
  // Half a second gives 50 degrees about the x axis, a rate of 100 a second.
  EXPECT_NEAR(host::Angle(tyre.rotation(), host::Quat::AngleAxis(50, host::Vec3::Right())), 0,
              1e-2f);

  host::SceneObject& lights = Object("lights");
  lights.Add<frontlights>();
  host::SceneObject& sign = Object("sign");
  // Placed before the script is added, since this is the place it must return to.
  sign.SetPosition({4, 5, 6});
  sign.Add<testtest>();
  Frames(1);
  EXPECT_FALSE(lights.activeFlag());
  sign.SetPosition({0, 0, 0});
  Frames(1);
  EXPECT_EQ(sign.position(), (host::Vec3{4, 5, 6}));

  auto& view = Object("view button").Add<camera_position>();
  // The flag is shared, so the second call also leaves it down again.
  view.hallohallo();
  EXPECT_TRUE(shared::DriftCamera::driftcar_static);
  view.hallohallo();
  EXPECT_FALSE(shared::DriftCamera::driftcar_static);
}

}  // namespace
