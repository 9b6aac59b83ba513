/*
 * Checks the ghost car as an object built into two scenes, as encoded pose bytes, and as a replay
 * stepped by hand. The replay case writes a ghost file into the folder the run recorder was given,
 * then calls Begin, Step and Stop and reads back the ghost's position and whether its model shows.
 * The encoder that is tested for its round trip also supplies the good file for the replay.
 */
#include "shared/ghost_car.h"

#include <fstream>
#include <string>

#include "content/scenes/drag_race_scene.h"
#include "content/scenes/open_world_scene.h"
#include "host/physics.h"
#include "host/run_recorder.h"
#include "host/temporary_folder.h"
#include "host_fixture.h"

namespace {

// The ghost of either scene carries no collider at all, so nothing can touch it.
class GhostCarTest : public test::HostTest {};

TEST_F(GhostCarTest, NeverCollidesInEitherScene) {
  for (auto [scene, build] :
       {std::pair{1, &content::BuildDragRace}, std::pair{4, &content::BuildOpenWorld}}) {
    engine->RegisterScene(scene, "scene", build);
    engine->LoadScene(scene);
    Frames(2);
    host::SceneObject* ghost = engine->FindObject("Ghost");
    ASSERT_NE(ghost, nullptr) << scene;
    EXPECT_NE(ghost->Get<shared::GhostCar>(), nullptr);
    EXPECT_TRUE(ghost->FindAllInSubtree<host::Collider>(true).empty()) << scene;
    EXPECT_FALSE(ghost->Find("GhostModel")->activeFlag()) << "shown with no ghost to race";
  }
}

TEST_F(GhostCarTest, KeptPosesComeBackAndADamagedGhostIsRefused) {
  std::vector<shared::GhostPose> poses = {{{1, 2, 3}, {0, 0, 0, 1}}, {{4, 5, 6}, {0, 1, 0, 0}}};
  const std::string bytes = shared::EncodeGhost(poses);
  auto back = shared::DecodeGhost(bytes);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ((*back)[1].position, (host::Vec3{4, 5, 6}));
  std::string flipped = bytes;
  // One flipped bit leaves the length as it was, so the decoder has to notice the changed content
  // itself. The other two inputs fail by length, one byte short and far too short.
  flipped[14] ^= 1;
  for (const std::string& bad : {flipped, bytes.substr(0, bytes.size() - 1), std::string("x")})
    EXPECT_FALSE(shared::DecodeGhost(bad).has_value());
}

TEST_F(GhostCarTest, DrivesTheKeptPosesAndADamagedGhostLeavesTheRaceWithoutOne) {
  host::TemporaryFolder folder("ghost-test");
  engine->Get<host::RunRecorder>().RecordScenes({1}, 60, folder.path());
  engine->RegisterScene(1, "drag race", content::BuildDragRace);
  engine->LoadScene(1);
  Frames(1);
  auto* ghost = engine->FindFirst<shared::GhostCar>();
  ASSERT_NE(ghost, nullptr);
  host::SceneObject& model = *ghost->object().Find("GhostModel");
  const host::SceneObject& car = ghost->object();  // any object serves as the run's car

  // The stream is a temporary that closes at the end of the statement, so the file is complete on
  // disk before Begin reads it.
  std::ofstream(folder.path() / "best_drag.ghost", std::ios::binary)
      << shared::EncodeGhost({{{0, 0, 0}, {0, 0, 0, 1}}, {{10, 0, 0}, {0, 0, 0, 1}}});
  ghost->Begin("best_drag");
  EXPECT_TRUE(model.activeFlag());
  // The samples stand at x = 0 and x = 10, so x = 5 after 0.05 s means they are 0.1 s apart.
  ghost->Step(0.05, car);  // half way between the samples, in the next lane
  EXPECT_NEAR(ghost->object().position().x, 5, 1e-4);
  EXPECT_NEAR(ghost->object().position().z, ghost->offset.z, 1e-4);
  ghost->Step(9, car);  // past the end: it waits at the best run's finish
  EXPECT_NEAR(ghost->object().position().x, 10, 1e-4);
  ghost->Stop();
  EXPECT_FALSE(model.activeFlag());

  // Overwrites the good file under the same name, so Begin has to read it again and cannot go on
  // with the earlier poses.
  std::ofstream(folder.path() / "best_drag.ghost", std::ios::binary) << "DRIVEGHO cut";
  ghost->Begin("best_drag");
  EXPECT_FALSE(model.activeFlag());
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_NE(Errors()[0].find("damaged"), std::string::npos) << Errors()[0];
  Frames(5);  // the race goes on
  EXPECT_EQ(Errors().size(), 1u);
}

}  // namespace
