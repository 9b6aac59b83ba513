/*
 * Checks that a root carrying the two traffic components stays active while a static flag is false
 * and turns itself off once the flag is true. The tests set the flag before or after Root() builds
 * the object, then run frames, since the components act only there.
 */
#include "host_fixture.h"
#include "traffic/traffic_mode_system.h"
#include "traffic/traffic_system_on_off.h"

namespace {

class TrafficSwitchTest : public test::HostTest {
 protected:
  host::SceneObject& Root() {
    host::SceneObject& root = Object("Traffic");
    root.Add<traffic_system_on_off>();
    root.Add<traffic_mode_system>();
    Object("car", &root);
    return root;
  }
};

TEST_F(TrafficSwitchTest, WithTrafficOnTheRootStaysForTheWholeScene) {
  host::SceneObject& root = Root();
  Frames(300);
  EXPECT_TRUE(root.activeInScene());
}

TEST_F(TrafficSwitchTest, SwitchedOffBeforeTheSceneTheRootHidesAsItStarts) {
  // Set before the root exists, so one frame is enough to see it hide.
  traffic_system_on_off::traffic_system_bool = true;
  host::SceneObject& root = Root();
  Frames(1);
  EXPECT_FALSE(root.activeFlag());
}

TEST_F(TrafficSwitchTest, SwitchedOffInPlayItHidesAndSwitchingOnDoesNotBringItBack) {
  host::SceneObject& root = Root();
  Frames(2);
  traffic_system_on_off::traffic_system_bool = true;  // a mission's marker
  Frames(1);
  EXPECT_FALSE(root.activeFlag());
  // Clearing the flag is no request to show: the root stays off through five more frames.
  traffic_system_on_off::traffic_system_bool = false;  // the mission's time-out, traffic mode
  Frames(5);
  EXPECT_FALSE(root.activeFlag());
  // A root that starts afterwards stays.
  host::SceneObject& later = Root();
  Frames(5);
  EXPECT_TRUE(later.activeFlag());
}

}  // namespace
