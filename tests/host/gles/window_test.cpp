// The renderer in an SDL2 window: under a virtual X server (with_xvfb.sh), and without any.
#include <gtest/gtest.h>

#include <algorithm>

#include "host_gles/gles_backend.h"
#include "render/render_fixture.h"

namespace {

class GlesWindowTest : public test::RenderTest {};

// Without anti-aliasing the frame goes straight into the window's own surface; with it, through
// a multisampled framebuffer that is resolved and copied there. Either reads back the same.
class GlesWindowSamplesTest : public GlesWindowTest, public testing::WithParamInterface<int> {};

TEST_P(GlesWindowSamplesTest, DrawsIntoTheWindowAndReadsTheScreenBack) {
  const int samples = GetParam();
  renderer().screen.SetResolution(320, 240, false);
  renderer().quality.SetAntiAliasing(samples);
  renderer().quality.SetVSyncCount(0);  // a virtual server has no refresh to wait for
  renderer().cursor.visible = false;
  ASSERT_TRUE(host::UseGlesWindow(*engine, "drive window test"))
      << (Errors().empty() ? "" : Errors().front());
  EXPECT_STREQ(renderer().backend().name(), "gles window");
  host::SceneObject& eye = Object("Eye");
  eye.SetPosition({0, 0, -5});
  auto& camera = eye.Add<host::Camera>();
  camera.clearMode = host::ClearMode::kColour;
  camera.clearColour = kClear;
  AddBox({0, 0, 0}, host::Colour{1, 0, 0});
  Frames(3);
  EXPECT_EQ(camera.renderCount(), 3);
  EXPECT_FALSE(renderer().screen.resolutions().empty());
  EXPECT_EQ(renderer().ScreenSamples(), std::max(samples, 1));
  host::RgbImage image = renderer().ReadBackScreen();
  ASSERT_EQ(image.width(), renderer().screen.width());
  ASSERT_EQ(image.height(), renderer().screen.height());
  const uint8_t* centre = image.row(image.height() / 2) + 3 * (image.width() / 2);
  EXPECT_EQ(centre[0], 255);
  EXPECT_EQ(centre[2], 0);
  const uint8_t* corner = image.row(0);
  EXPECT_EQ(corner[2], 255);
  EXPECT_TRUE(Errors().empty());
}

INSTANTIATE_TEST_SUITE_P(AntiAliasing, GlesWindowSamplesTest, testing::Values(0, 4));

TEST_F(GlesWindowTest, NoDisplayMeansOneLineAndTheNoneBackend) {
  // A server that is not there: no falling back to a driver that draws where nobody sees.
  setenv("DISPLAY", ":9999", 1);
  EXPECT_FALSE(host::UseGlesWindow(*engine, "drive"));
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_NE(
      Errors()[0].find("render: no OpenGL ES window: cannot reach the display DISPLAY ':9999'"),
      std::string::npos)
      << Errors()[0];
  EXPECT_STREQ(renderer().backend().name(), "none");
}

}  // namespace
