// The keys of each scene as the assembled game reads them: no key may do two things at once.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "game.h"
#include "host/input.h"
#include "host/process_state.h"

namespace {

struct SceneKeys {
  int scene;
  const char* name;
};

// Each key the scene's behaviours read in five seconds of play, directly, through an axis
// ("Horizontal": A, D and the arrows) or through a button ("Jump": Space), must belong to one
// behaviour: two would mean one press doing two things (the hand brake turning the camera).

class SceneControls : public ::testing::TestWithParam<SceneKeys> {
 protected:
  void SetUp() override { host::ResetProcessState(); }
  void TearDown() override { host::ResetProcessState(); }
};

TEST_P(SceneControls, NoKeyIsReadByTwoBehaviours) {
  app::GameBackends backends;
  backends.printLog = false;
  std::string error;
  auto game = app::Game::Assemble(backends, error);
  ASSERT_TRUE(game) << error;
  host::Engine& engine = game->engine();
  host::Input& input = engine.Get<host::Input>();
  input.traceReaders = true;
  engine.LoadScene(GetParam().scene);
  for (int i = 0; i < 300; ++i) engine.Step(1.0f / 60);
  EXPECT_FALSE(input.keyReaders().empty()) << "the scene reads no keys at all";
  for (const auto& [key, readers] : input.keyReaders()) {
    std::string names;
    for (const std::string& r : readers) names += " " + r;
    EXPECT_EQ(readers.size(), 1u) << host::KeyName(key) << " is read by" << names;
  }
}

INSTANTIATE_TEST_SUITE_P(Scenes, SceneControls,
                         ::testing::Values(SceneKeys{1, "DragRace"}, SceneKeys{2, "Harbour"},
                                           SceneKeys{3, "Airfield"}, SceneKeys{4, "OpenWorld"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
