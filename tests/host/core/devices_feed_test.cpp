// What the window's devices feed into the host between frames: smoothed key axes, device
// buttons, back requests, and the audio sources the sound backend reads.
#include <gtest/gtest.h>

#include "host/audio.h"
#include "host/audio_source.h"
#include "host/input.h"
#include "host_fixture.h"

namespace {

using host::Key;

class DevicesFeedTest : public test::HostTest {
 protected:
  host::Input& input() { return engine->Get<host::Input>(); }
};

// The steps share one Input and run in order: each starts from the axis value and the held keys
// that the step before left behind, so a row can't be moved or dropped alone.
TEST_F(DevicesFeedTest, SmoothedKeysRampFallBackAndSnapThroughTheMiddle) {
  // At 1/60 s a frame the axis moves 3 / 60 = 0.05 per frame: six frames give 0.3, and three
  // frames of falling take 1.0 to 0.85. When D is let go, the snap to 0 comes first and three
  // frames then give -0.15; without the snap the axis would still be at 0.70.
  input().keyAxisSpeed = 3;
  struct Step {
    const char* what;
    Key press, release;  // kCount: none
    int frames;
    float horizontal;
  } steps[] = {
      {"held D ramps up at 3 a second", Key::kD, Key::kCount, 6, 0.3f},
      {"and stops at 1", Key::kCount, Key::kCount, 60, 1.0f},
      {"left arrow as well: the keys cancel, the axis falls", Key::kLeftArrow, Key::kCount, 3,
       0.85f},
      {"D let go: the opposite side snaps through 0 first", Key::kCount, Key::kD, 3, -0.15f},
      {"all keys up: back to 0 at the same speed", Key::kCount, Key::kLeftArrow, 3, 0.0f},
  };
  for (const Step& s : steps) {
    if (s.press != Key::kCount) input().PressKey(s.press);
    if (s.release != Key::kCount) input().ReleaseKey(s.release);
    Frames(s.frames, 1.0f / 60.0f);
    EXPECT_NEAR(input().Axis("Horizontal"), s.horizontal, 1e-4f) << s.what;
  }
}

TEST_F(DevicesFeedTest, WithoutSmoothingKeysGiveTheirValueAtOnceAndStayHeldAsButtons) {
  input().PressKey(Key::kS);
  Frames(1);
  EXPECT_EQ(input().Axis("Vertical"), -1);
  EXPECT_TRUE(input().AxisHeldAsButton("Vertical"));
  EXPECT_FALSE(input().AxisHeldAsButton("Horizontal"));
  input().SetAnalogAxis("Vertical", 0.5f);  // a stick wins over the keys while it is off centre
  Frames(1);
  EXPECT_EQ(input().Axis("Vertical"), 0.5f);
  // S is still down, so the axis counts as held even though its value now comes from the stick.
  EXPECT_TRUE(input().AxisHeldAsButton("Vertical"));
}

TEST_F(DevicesFeedTest, ADeviceButtonIsJumpAndGoesDownOncePerPress) {
  input().PressButton("Jump");
  Frames(1);
  EXPECT_TRUE(input().ButtonHeld("Jump"));
  EXPECT_TRUE(input().ButtonWentDown("Jump"));
  Frames(1);
  EXPECT_TRUE(input().ButtonHeld("Jump"));
  EXPECT_FALSE(input().ButtonWentDown("Jump"));
  // Pressed and let go between two frames: down in the next, no longer held.
  input().ReleaseButton("Jump");
  // This frame takes in the release, so that the press below starts from a button that is up.
  Frames(1);
  input().PressButton("Jump");
  input().ReleaseButton("Jump");
  Frames(1);
  EXPECT_TRUE(input().ButtonWentDown("Jump"));
  EXPECT_FALSE(input().ButtonHeld("Jump"));
}

TEST_F(DevicesFeedTest, EscapeOrAFedBackRequestIsOneRequestInTheNextFrameOnly) {
  input().RequestBack();
  input().PressKey(Key::kEscape);  // the window sends both for Escape
  // Presses and requests wait for the next frame, so reading right after feeding still gives the
  // old state.
  EXPECT_FALSE(input().BackRequested()) << "not before the frame takes it in";
  Frames(1);
  EXPECT_TRUE(input().BackRequested());
  Frames(1);
  EXPECT_FALSE(input().BackRequested());
}

TEST_F(DevicesFeedTest, PlayRestartsAOneShotClipButNotALoopThatIsPlaying) {
  auto& source = Object("Car").Add<host::AudioSource>();
  source.Play();
  source.Play();
  EXPECT_EQ(source.starts(), 2u) << "a clip without a loop starts again";
  source.loop = true;
  source.Play();
  EXPECT_EQ(source.starts(), 2u) << "a playing loop goes on";
  // Stopping ends the playing state, so the next Play counts as a start even with the loop on: 2
  // becomes 3.
  source.Stop();
  source.Play();
  EXPECT_EQ(source.starts(), 3u);
  // The loop flag is still set here; the end of the clip clears the playing state all the same.
  source.ClipEnded();
  EXPECT_FALSE(source.playing());
}

// Nothing is played here: having the component is enough to be listed, and a copied object brings
// a source of its own.
TEST_F(DevicesFeedTest, SourcesJoinAndLeaveTheAudioSystemWithTheirObjects) {
  host::SceneObject& car = Object("Car");
  auto& engine_sound = car.Add<host::AudioSource>();
  host::SceneObject& copy = engine->Copy(car);
  ASSERT_EQ(engine->audio().sources().size(), 2u);
  EXPECT_EQ(engine->audio().sources()[0], &engine_sound);
  // The source leaves the list with its object when the frame has run, hence the frame before the
  // count.
  engine->Destroy(car);
  Frames(1);
  ASSERT_EQ(engine->audio().sources().size(), 1u);
  EXPECT_EQ(&engine->audio().sources()[0]->object(), &copy);
}

}  // namespace
