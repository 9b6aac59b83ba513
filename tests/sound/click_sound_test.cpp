// A button's click is heard at once: the game assembled with its wave output, a garage button
// pressed at a known moment.
#include <gtest/gtest.h>

#include "content/scenes/garage_scene.h"
#include "content/scenes/scene_list.h"
#include "game.h"
#include "host/temporary_folder.h"
#include "play/press_button.h"
#include "wave_measure.h"

namespace {

TEST(ClickSound, AGarageButtonClicksWithin50MsOfThePress) {
  host::TemporaryFolder folder("drive-click");
  const std::filesystem::path file = folder.path() / "click.wav";
  {
    app::GameBackends backends;
    backends.physics = app::GameBackends::Physics::kKinematic;
    backends.printLog = false;
    backends.RecordSoundTo(file.string());
    std::string error;
    auto game = app::Game::Assemble(backends, error);
    ASSERT_NE(game, nullptr) << error;
    host::Engine& engine = game->engine();
    engine.LoadScene(content::kGarageScene);
    for (int i = 0; i < 90; ++i) engine.Step(1.0f / 60);  // the arrows have slid in
    ASSERT_TRUE(
        content::PressButton(engine, std::string("Canvas/") + content::garage::kRightArrow));
    for (int i = 0; i < 30; ++i) engine.Step(1.0f / 60);
  }  // the game closes its wave
  const test::Wave wave = test::ReadWave(file);
  const double pressed = 90.0 / 60;
  ASSERT_GT(wave.seconds(), pressed + 0.4);
  // The garage's own sound before the press, then the first 2 ms that stand out.
  const float before = test::Peak(wave, pressed - 0.5, 0.45);
  double heard = -1;
  for (double t = pressed - 0.01; t < pressed + 0.3; t += 0.002)
    if (test::Peak(wave, t, 0.002) > 3 * before + 0.02) {
      heard = t;
      break;
    }
  ASSERT_GE(heard, 0) << "no click in the wave (the garage peaks at " << before << " before)";
  EXPECT_LE(heard - pressed, 0.05);
  EXPECT_GE(heard - pressed, -0.005) << "a click before the press";
}

}  // namespace
