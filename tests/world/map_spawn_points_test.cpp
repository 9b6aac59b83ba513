#include <string>

#include "host/ui.h"
#include "host_fixture.h"
#include "shared/state.h"
#include "world/car_koordinaten.h"
#include "world/touch_button5.h"

namespace {

// A car_koordinaten with every screen object, marker, course and panel it names.
class MapButtonsTest : public test::HostTest {
 protected:
  MapButtonsTest() {
    holder = &Object("map buttons");
    // A height that none of the map starts has, so an operation that took the car's height from
    // this object would miss its expected position.
    holder->SetPosition({0, 7.5f, 0});
    k = &holder->Add<car_koordinaten>();
    host::ObjectRef* fields[] = {&k->mission1,
                                 &k->car1,
                                 &k->tacho,
                                 &k->pause_menue,
                                 &k->camera_etc,
                                 &k->complete,
                                 &k->game_over,
                                 &k->speedometer,
                                 &k->cylinder_invissible,
                                 &k->cylinder_invissible1,
                                 &k->cylinder_invissible2,
                                 &k->cylinder_invissible3,
                                 &k->cylinder_invissible4,
                                 &k->cylinder_race_arena,
                                 &k->cylinder1,
                                 &k->cylinder2,
                                 &k->cylinder3,
                                 &k->cylinder4,
                                 &k->back,
                                 &k->back1,
                                 &k->back2,
                                 &k->back3};
    // Each object is named after the field that refers to it, so Shown("back1") looks at the very
    // object k->back1 holds.
    for (host::ObjectRef* f : fields) *f = Object(f->field());
    car = &Object("car");
    body = &car->Add<host::RigidBody>();
    k->car_auto = *car;
  }
  // Reads the object's own flag. The name has to exist, since the lookup's result is used
  // unchecked.
  bool Shown(const char* name) { return engine->FindByPath(name)->activeFlag(); }
  void SetAll(bool on) {
    // The script's object and the car keep their state, so the operation under test still has both
    // to work with.
    for (host::SceneObject* root : engine->rootObjects())
      if (root != holder && root != car) root->SetActiveFlag(on);
  }

  host::SceneObject* holder = nullptr;
  host::SceneObject* car = nullptr;
  host::RigidBody* body = nullptr;
  car_koordinaten* k = nullptr;
};

TEST_F(MapButtonsTest, EachMapPutsTheCarAtItsStartAndClosesOnlyItsOwnPanel) {
  struct Case {
    void (*go)(car_koordinaten&);
    host::Vec3 position, angles;
    const char* panel;
  };
  const Case cases[] = {
      {[](car_koordinaten& m) { m.waterfront_koordinaten(); },
       {-623.0944f, -5.079912f, -742.126f},
       {0, 87.165f, 0},
       "back"},
      {[](car_koordinaten& m) { m.mountain(); },
       {395, -10, 200},
       {1.474f, 321.9f, 2.273f},
       "back1"},
      {[](car_koordinaten& m) { m.city(); }, {-307, -4.779912f, -251}, {0, 1.861f, 0}, "back2"},
      {[](car_koordinaten& m) { m.airport(); },
       {-1518, -15.84618f, -203},
       {0, 273.688f, 0},
       "back3"},
  };
  for (const Case& c : cases) {
    // Each case closes a panel, so everything is switched on again first. Otherwise "back", closed
    // by the waterfront case, would still be hidden when the mountain case expects it shown.
    SetAll(true);
    // A velocity other than zero, so that an operation which stopped the car would be noticed.
    body->set_velocity({1, 2, 3});
    c.go(*k);
    EXPECT_NEAR(host::Distance(car->position(), c.position), 0, 1e-3f) << c.panel;
    // The angles are compared as plain numbers, so the mountain's 321.9 must come back as 321.9
    // and not as the equal turn of -38.1.
    const host::Vec3 a = car->eulerAngles();
    EXPECT_NEAR(a.x, c.angles.x, 1e-2f);
    EXPECT_NEAR(a.y, c.angles.y, 1e-2f);
    EXPECT_NEAR(a.z, c.angles.z, 1e-2f);
    EXPECT_EQ(body->velocity(), (host::Vec3{1, 2, 3}));  // not touched
    // Of the four panels just the case's own may be hidden: after city() "back2" is off while
    // "back", "back1" and "back3" are still on.
    for (const char* panel : {"back", "back1", "back2", "back3"})
      EXPECT_EQ(Shown(panel), std::string(panel) != c.panel) << c.panel << " " << panel;
    for (const char* hidden :
         {"mission1", "complete", "game_over", "cylinder1", "cylinder2", "cylinder3", "cylinder4"})
      EXPECT_FALSE(Shown(hidden)) << hidden;
    for (const char* shown : {"car1", "tacho", "pause_menue", "camera_etc", "speedometer",
                              "cylinder_invissible", "cylinder_race_arena"})
      EXPECT_TRUE(Shown(shown)) << shown;
  }
}

TEST_F(MapButtonsTest, TheRaceArenaLeavesTheCoursesPanelsAndOtherMarkersAlone) {
  // Starting with everything off makes the objects that race_arena() switches on stand out from
  // those it leaves alone.
  SetAll(false);
  k->race_arena();
  EXPECT_NEAR(host::Distance(car->position(), {848.9976f, 102.9505f, 890.6287f}), 0, 1e-3f);
  EXPECT_NEAR(car->eulerAngles().y, 126.167f, 1e-2f);
  EXPECT_TRUE(Shown("cylinder_invissible4"));
  EXPECT_TRUE(Shown("car1"));
  EXPECT_TRUE(Shown("speedometer"));
  for (const char* untouched :
       {"cylinder1", "cylinder4", "back", "back3", "cylinder_invissible", "cylinder_race_arena"})
    EXPECT_FALSE(Shown(untouched)) << untouched;
}

TEST_F(MapButtonsTest, TrafficComesBackOnlyInTheTrafficModeAndTheSoundComesOn) {
  struct Case {
    bool mode, off_after;
  };
  // The first flag is the mode, the second whether traffic is still switched off after city():
  // without the mode it stays off (true), with it the flag falls to false.
  for (const Case c : {Case{false, true}, Case{true, false}}) {
    shared::traffic_mode_system::traffic_system_bool = c.mode;
    shared::traffic_system_on_off::traffic_system_bool = true;  // a mission switched it off
    // Silenced first, so the full volume checked below can only have come from city().
    engine->audio().SetListenerVolume(0);
    k->city();
    EXPECT_EQ(shared::traffic_system_on_off::traffic_system_bool, c.off_after);
    EXPECT_EQ(engine->audio().listenerVolume(), 1.0f);
  }
}

TEST_F(MapButtonsTest, ThePanelToggleShowsAndHidesBothObjectsAndSaysSo) {
  auto& b = Object("toggle").Add<TouchButton5>();
  b.GO = Object("GO");
  b.GO1 = Object("GO1");
  b.GO->SetActiveFlag(false);
  b.GO1->SetActiveFlag(false);
  b.booling();
  // Shown is tested with "and", hidden with "or", so one object out of step with the other fails
  // either check.
  EXPECT_TRUE(b.GO->activeFlag() && b.GO1->activeFlag());
  b.booling();
  EXPECT_FALSE(b.GO->activeFlag() || b.GO1->activeFlag());
  EXPECT_EQ(log->Count("halloTrue"), 1);
  EXPECT_EQ(log->Count("halloFalse"), 1);
}

// The open world entered through the waterfront button: the car stands at the waterfront start
// at the height of the object that carries the map script; the next plain entry leaves it.
TEST(MapEntryTest, TheWaterfrontEntryPlacesTheCarOnceAtTheScriptsOwnHeight) {
  // This test has no fixture, and a flag left by an earlier one would change how the scene is
  // entered.
  host::ResetProcessState();
  host::EngineServices services;
  services.physics = std::make_unique<host::KinematicPhysics>();
  host::Engine engine(std::move(services));
  engine.RegisterScene(4, "open world", [](host::Engine& e) {
    host::SceneObject& holder = e.CreateObject("map buttons");
    // Unlike the -5.079912 that the map button uses, so the result tells which of the two heights
    // was taken.
    holder.SetPosition({0, 12.5f, 0});
    host::SceneObject& car = e.CreateObject("car");
    car.SetPosition({1, 2, 3});
    holder.Add<car_koordinaten>().car_auto = car;
  });
  engine.RegisterScene(0, "garage",
                       [](host::Engine& e) { e.CreateObject("menu").Add<TouchButton5>(); });
  engine.LoadScene(0);
  {
    // The scene load that booling1() asks for waits until this scope closes, so the button's own
    // scene is not replaced during its call.
    host::Engine::CallScope click(engine);  // as a button's click does
    engine.FindFirst<TouchButton5>()->booling1();
  }
  engine.Step(0.02f);
  ASSERT_EQ(engine.activeSceneIndex(), 4);
  // Gives the script in the new scene one more frame before the car's place is read.
  engine.Step(0.02f);
  host::SceneObject* car = engine.FindObject("car");
  EXPECT_NEAR(host::Distance(car->position(), {-623.0944f, 12.5f, -742.126f}), 0, 1e-3f);
  EXPECT_NEAR(car->eulerAngles().y, 87.165f, 1e-2f);
  // The flag has to be down again after one use, or the next load would move the car too.
  EXPECT_FALSE(shared::TouchButton5::car_city_cor);

  // Loaded without the button. The car is looked up afresh because the scene is built anew, and it
  // must stand where the builder put it.
  engine.LoadScene(4);
  engine.Step(0.02f);
  EXPECT_EQ(engine.FindObject("car")->position(), (host::Vec3{1, 2, 3}));
  host::ResetProcessState();
}

}  // namespace
