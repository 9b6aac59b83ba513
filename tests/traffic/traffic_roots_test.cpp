// The open world's traffic and pedestrian roots under the traffic switch, and the road network
// the traffic drives.
#include <algorithm>
#include <string>

#include "content/scenes/open_world_scene.h"
#include "content/scenes/traffic_scene.h"
#include "content/world/traffic_network.h"
#include "host/traffic/pedestrians.h"
#include "host/traffic/traffic.h"
#include "host_fixture.h"
#include "traffic/traffic_system_on_off.h"

namespace {

class TrafficRootsTest : public test::HostTest {
 protected:
  void LoadWorld() {
    engine->RegisterScene(4, "open world", content::BuildOpenWorld);
    engine->LoadScene(4);
  }
  host::SceneObject& Root(const char* name) { return *engine->FindByPath(name); }
  size_t Cars() {
    auto* t = Root("Traffic").Get<host::traffic::TrafficSystem>();
    return t ? t->cars().size() : 0;
  }
};

TEST_F(TrafficRootsTest, WithTrafficOnBothRootsStayAndFillUp) {
  LoadWorld();
  Frames(30);
  EXPECT_TRUE(Root("Traffic").activeInScene());
  EXPECT_TRUE(Root("Pedestrians").activeInScene());
  // The waterfront's roads near the start hold fewer than the city's.
  EXPECT_GE(Cars(), static_cast<size_t>(content::kTrafficCars / 2));
  EXPECT_LE(Cars(), static_cast<size_t>(content::kTrafficCars));
  EXPECT_EQ(Root("Pedestrians").Get<host::traffic::PedestrianSystem>()->walkers().size(),
            static_cast<size_t>(content::kPedestrians));
}

TEST_F(TrafficRootsTest, OffWhenTheWorldLoadsBothHideAndStayHiddenWhenTheFlagClears) {
  traffic_system_on_off::traffic_system_bool = true;  // the garage's customize button
  LoadWorld();
  Frames(1);
  EXPECT_FALSE(Root("Traffic").activeInScene());
  EXPECT_FALSE(Root("Pedestrians").activeInScene());
  traffic_system_on_off::traffic_system_bool = false;
  Frames(30);
  EXPECT_FALSE(Root("Traffic").activeInScene()) << "nothing shows a hidden root again";
  EXPECT_FALSE(Root("Pedestrians").activeInScene());
  // A world loaded afterwards keeps its traffic.
  engine->LoadScene(4);
  Frames(5);
  EXPECT_TRUE(Root("Traffic").activeInScene());
  EXPECT_TRUE(Root("Pedestrians").activeInScene());
  EXPECT_GT(Cars(), 0u);
}

TEST_F(TrafficRootsTest, SwitchedOffInPlayTheyHideInTheNextFrameAndARootStartedLaterStays) {
  LoadWorld();
  Frames(5);
  traffic_system_on_off::traffic_system_bool = true;  // a mission's marker
  Frames(1);
  EXPECT_FALSE(Root("Traffic").activeInScene());
  EXPECT_FALSE(Root("Pedestrians").activeInScene());
  traffic_system_on_off::traffic_system_bool = false;  // the mission's time-out in traffic mode
  host::SceneObject& later = Object("Traffic later");
  later.Add<traffic_system_on_off>();
  content::BuildTraffic(*engine, later, nullptr);
  Frames(10);
  EXPECT_TRUE(later.activeInScene());
  EXPECT_GT(later.Get<host::traffic::TrafficSystem>()->cars().size(), 0u);
  EXPECT_FALSE(Root("Traffic").activeInScene());
}

TEST(TrafficNetwork, EveryLaneOfTheCityLeadsOnAndEveryJunctionOfTheGridIsThere) {
  const auto& roads = *content::OpenWorldRoads();
  const auto& map = content::OpenWorldMap();
  int city_junctions = 0;
  for (const auto& j : roads.junctions())
    if (j.centre.x > -560 && j.centre.x < -50 && j.centre.z > -480 && j.centre.z < 100)
      ++city_junctions;
  // Five avenues by six streets, and where the roads out of the city join it.
  EXPECT_EQ(city_junctions, 30);
  for (const auto& lane : roads.lanes()) {
    ASSERT_GE(lane.points.size(), 2u);
    if (lane.road < 0) continue;
    const std::string& name = map.roads[static_cast<size_t>(lane.road)].name;
    EXPECT_TRUE(content::CarriesTraffic(map.roads[static_cast<size_t>(lane.road)])) << name;
    if (name.rfind("Street", 0) == 0 || name.rfind("Avenue", 0) == 0) {
      EXPECT_FALSE(lane.next.empty()) << name << " has a dead end";
    }
  }
  // Turns of one junction that cross know of each other, both ways.
  for (size_t i = 0; i < roads.lanes().size(); ++i)
    for (int c : roads.lanes()[i].conflicts) {
      const auto& other = roads.lane(c).conflicts;
      EXPECT_NE(std::find(other.begin(), other.end(), static_cast<int>(i)), other.end());
    }
}

}  // namespace
