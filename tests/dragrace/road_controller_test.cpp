/*
 * Drives a car along x and checks when RoadController lays new road parts and places the finish
 * flag. The fixture gives the controller one part already lying at x 0 and two templates under an
 * inactive holder. Each test then moves the car, runs a frame and reads the result back from the
 * engine's root objects by name. Parts lie 30 apart, and the thresholds that trigger them are 30
 * apart too.
 */
#include "dragrace/road_controller.h"

#include <gtest/gtest.h>

#include <vector>

#include "host/physics.h"
#include "host_fixture.h"

namespace {

class RoadControllerTest : public test::HostTest {
 protected:
  void SetUp() override {
    // Templates wait below an inactive holder, turned so that the flag's world rotation
    // differs from its own local one.
    host::SceneObject& holder = Object("Prefabs");
    holder.SetEulerAngles({0, 30, 0});
    holder.SetActiveFlag(false);
    host::SceneObject& part = Object("RoadPart", &holder);
    flag_template = &Object("FinishFlag", &holder);
    flag_template->set_tag("Flag");
    // The holder's 30 degrees and these 60 about the same axis add up to a world yaw of 90, which
    // the placed flag must show.
    flag_template->SetLocalEulerAngles({0, 60, 0});
    flag_template->Add<host::BoxCollider>().set_isTrigger(true);

    car = &Object("Car");
    host::SceneObject& first = Object("RoadPart");
    roads = &Object("Roads").Add<RoadController>();
    roads->roadPrefab = part;
    roads->lastRoadPart = first;
    roads->playerCar = *car;
    roads->finishFlag = *flag_template;
    roads->isNeedFinishFlag = true;
  }

  // World x of every active road part, in the order they were laid.
  std::vector<float> PartsX() const {
    std::vector<float> xs;
    // Only root objects are looked at, so the template of the same name below the holder is not
    // counted.
    for (host::SceneObject* o : engine->rootObjects())
      if (o->name() == "RoadPart" && o->activeInScene()) xs.push_back(o->position().x);
    return xs;
  }
  std::vector<host::SceneObject*> Flags() const {
    std::vector<host::SceneObject*> flags;
    for (host::SceneObject* o : engine->rootObjects())
      if (o->name() == "FinishFlag") flags.push_back(o);
    return flags;
  }
  void DriveTo(float x) {
    car->SetPosition({x, 0, 0});
    Frames(1);
  }

  host::SceneObject* car = nullptr;
  host::SceneObject* flag_template = nullptr;
  RoadController* roads = nullptr;
};

TEST_F(RoadControllerTest, LaysTwoPartsAtStartAndOneAtEachThreshold) {
  Frames(1);
  EXPECT_EQ(PartsX(), (std::vector<float>{0, 30, 60}));
  DriveTo(16.9f);
  EXPECT_EQ(PartsX().size(), 3u);
  DriveTo(17);  // the threshold itself lays a part
  EXPECT_EQ(PartsX().back(), 90);
  EXPECT_EQ(roads->distanceToSpawn, 47);
  DriveTo(46);
  EXPECT_EQ(PartsX().size(), 4u);
}

TEST_F(RoadControllerTest, ThirteenPartsAndOneFlagBy400) {
  Frames(1);
  // Thresholds are 17, 47 and so on up to 377, which makes 13 by x 400, as the next would be 407.
  // The last part therefore lies at 60 + 13 x 30 = 450, and the flag shares its x.
  for (float x = 0; x <= 400; x += 1) DriveTo(x);
  std::vector<float> xs = PartsX();
  EXPECT_EQ(xs.size(), 3u + 13u);
  EXPECT_EQ(xs.back(), 450);
  ASSERT_EQ(Flags().size(), 1u);
  host::SceneObject& flag = *Flags().front();
  EXPECT_TRUE(flag.activeInScene());
  EXPECT_EQ(flag.tag(), "Flag");
  EXPECT_FLOAT_EQ(flag.position().x, 450);
  EXPECT_FLOAT_EQ(flag.position().y, -0.95f);
  EXPECT_FLOAT_EQ(flag.position().z, 2.35f);
  EXPECT_NEAR(host::Angle(flag.rotation(), flag_template->rotation()), 0, 0.01f);

  for (int i = 0; i < 10; ++i) DriveTo(401);  // staying past the distance places no second
  EXPECT_EQ(Flags().size(), 1u);
}

TEST_F(RoadControllerTest, AFastCarIsCaughtUpOnePartPerFrame) {
  Frames(1);
  DriveTo(100);  // past 17, 47 and 77
  EXPECT_EQ(PartsX().size(), 4u);
  // The frame inside DriveTo laid one part, and these two lay the parts for 47 and 77. The next
  // threshold is 107, so at x 100 further frames add nothing.
  Frames(2);
  EXPECT_EQ(PartsX().size(), 6u);
  Frames(2);
  EXPECT_EQ(PartsX().size(), 6u);
}

TEST_F(RoadControllerTest, NoFlagWhenTheRaceHasNone) {
  roads->isNeedFinishFlag = false;
  Frames(1);
  for (float x = 0; x <= 1000; x += 10) DriveTo(x);
  EXPECT_TRUE(Flags().empty());
  EXPECT_EQ(PartsX().back(), 60 + 30 * 33);  // thresholds 17 … 977
}

}  // namespace
