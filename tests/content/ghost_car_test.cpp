#include <string>

#include "content/drag_race_scene.h"
#include "content/open_world_scene.h"
#include "host/physics.h"
#include "host_fixture.h"
#include "shared/ghost_car.h"

namespace {

// The ghost of either scene carries no collider at all, so nothing can touch it.
class GhostCarTest : public test::HostTest {};

TEST_F(GhostCarTest, NeverCollidesInEitherScene) {
  for (auto [scene, build] : {std::pair{1, &content::BuildDragRace},
                              std::pair{4, &content::BuildOpenWorld}}) {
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
  flipped[14] ^= 1;
  for (const std::string& bad : {flipped, bytes.substr(0, bytes.size() - 1), std::string("x")})
    EXPECT_FALSE(shared::DecodeGhost(bad).has_value());
}

}  // namespace
