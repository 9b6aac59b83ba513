// An EGL that finds no driver: the renderer must say so once and carry on drawing nothing.
// A program of its own, since EGL reads its vendor list once per process.
#include <gtest/gtest.h>

#include <cstdlib>

#include "host/render/camera.h"
#include "host/render/renderer.h"
#include "host_fixture.h"
#include "host_gles/gles_backend.h"

namespace {

class GlesFallbackTest : public test::HostTest {};

TEST_F(GlesFallbackTest, AContextThatCannotBeMadeLeavesOneLineAndTheNoneBackend) {
  setenv("__EGL_VENDOR_LIBRARY_FILENAMES", "/nonexistent/egl_vendor.json", 1);
  EXPECT_FALSE(host::UseGlesOffscreen(*engine));
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_NE(Errors()[0].find("render: no OpenGL ES off-screen context: "), std::string::npos);
  EXPECT_NE(Errors()[0].find("EGL"), std::string::npos) << Errors()[0];
  host::Renderer& renderer = engine->Get<host::Renderer>();
  EXPECT_STREQ(renderer.backend().name(), "none");
  auto& camera = Object("Camera").Add<host::Camera>();
  Frames(2);
  EXPECT_EQ(camera.renderCount(), 2);
  EXPECT_EQ(Errors().size(), 1u);
}

}  // namespace
