/*
 * Builds the drag race scene and checks through a table that the sounds on its SoundController
 * carry usable samples under the expected names. Because the scene's own builder makes the
 * sources, a sound left unassigned or without data there shows up here.
 */
#include <gtest/gtest.h>

#include "content/scenes/drag_race_scene.h"
#include "content/scenes/scene_list.h"
#include "dragrace/sound_controller.h"
#include "host_fixture.h"

namespace {

class RaceSoundsTest : public test::HostTest {};

TEST_F(RaceSoundsTest, EverySoundOfTheDragCarHasSamplesAndKeepsItsSceneName) {
  engine->RegisterScene(content::kDragRaceScene, "drag race", content::BuildDragRace);
  engine->LoadScene(content::kDragRaceScene);
  auto* sounds = engine->FindFirst<SoundController>();
  ASSERT_NE(sounds, nullptr);
  const struct {
    host::Ref<host::AudioSource>& source;
    const char* name;
    bool loop;
  } cases[] = {
      {sounds->gearSound, "GearSound", false},      {sounds->engineSound, "EngineSound", true},
      {sounds->nitroSound, "NitroSound", true},     {sounds->slippageSound, "SlippageSound", true},
      {sounds->brakingSound, "BrakingSound", true},
  };
  for (const auto& c : cases) {
    const host::AudioClip& clip = c.source->clip;
    EXPECT_EQ(clip.name, c.name);
    ASSERT_TRUE(clip.samples) << c.name;
    EXPECT_GT(clip.samples->size(), 1000u) << c.name;
    // The length must be the sample count divided by the rate: 22050 samples at 44100 per second
    // would have to say 0.5.
    EXPECT_NEAR(clip.length, static_cast<float>(clip.samples->size()) / clip.sampleRate, 1e-6f);
    EXPECT_EQ(c.source->loop, c.loop) << c.name;
    float peak = 0;
    // Takes the absolute value so that a strong negative swing counts as loudness too.
    for (float s : *clip.samples) peak = std::max(peak, std::abs(s));
    EXPECT_GT(peak, 0.1f) << c.name << " is heard";
    EXPECT_LE(peak, 1.0f) << c.name << " does not clip";
  }
  EXPECT_NE(sounds->engineSound->clip.samples, sounds->nitroSound->clip.samples);
}

}  // namespace
