// Captured frames drawn for real, off-screen through EGL, and read back from their PNG files.
#include <gtest/gtest.h>
#include <spng.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "capture_fixture.h"
#include "host/render/mesh_builder.h"
#include "host/render/mesh_renderer.h"
#include "host/render/renderer.h"
#include "host_gles/gles_backend.h"

namespace {

// The header fields stay beside the pixels so that a test can check how the file was stored, not
// just what it shows.
struct Png {
  int width = 0, height = 0, colourType = -1, bitDepth = 0;
  std::vector<uint8_t> pixels;  // as stored: RGB for colour type 2
  struct Pixel {
    int r, g, b;
  };
  // Valid only for 8-bit RGB without row padding, and the position is not checked against the
  // size. At width 96, (48, 30) starts at byte 3 * (30 * 96 + 48) = 8784.
  Pixel At(int x, int y) const {
    const uint8_t* p = pixels.data() + 3 * (static_cast<size_t>(y) * width + x);
    return {p[0], p[1], p[2]};
  }
};

// Throws when the file, its header or its data cannot be read, which GoogleTest reports as a
// failure of the running test.
Png Decode(const std::string& path) {
  std::unique_ptr<FILE, decltype(&std::fclose)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!file) throw std::runtime_error("cannot open " + path);
  std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)> ctx(spng_ctx_new(0), &spng_ctx_free);
  // The decoder reads from the file without owning it. `file` is declared before `ctx`, so it is
  // closed after the decoder has been freed.
  spng_set_png_file(ctx.get(), file.get());
  spng_ihdr ihdr{};
  if (spng_get_ihdr(ctx.get(), &ihdr) != 0) throw std::runtime_error("no PNG header in " + path);
  Png png{static_cast<int>(ihdr.width),
          static_cast<int>(ihdr.height),
          ihdr.color_type,
          ihdr.bit_depth,
          {}};
  size_t size = 0;
  // SPNG_FMT_PNG asks for the pixels as the file stores them, with no conversion, so the buffer
  // size follows the file's own colour type and depth.
  spng_decoded_image_size(ctx.get(), SPNG_FMT_PNG, &size);
  png.pixels.resize(size);
  if (spng_decode_image(ctx.get(), png.pixels.data(), size, SPNG_FMT_PNG, 0) != 0)
    throw std::runtime_error("broken PNG data in " + path);
  return png;
}

// Neither box contains blue, so a blue pixel can only be background.
constexpr host::Colour kClear = host::Colour::Bytes(0, 0, 255);

host::MeshRenderer& AddBox(host::Engine& e, const char* name, host::Vec3 at, host::Colour colour,
                           float size) {
  host::SceneObject& o = e.CreateObject(name);
  o.SetPosition(at);
  auto& r = o.Add<host::MeshRenderer>();
  r.mesh = host::BoxMesh({size, size, size});
  auto material = std::make_shared<host::Material>();
  material->colour = colour;
  // Without lighting the colour reaches the image unshaded, which lets the tests compare channels
  // with exactly 255 or 0.
  material->lit = false;
  r.material = material;
  return r;
}

class CaptureRender : public test::CaptureTest {
 protected:
  void SetUp() override {
    // A skip raised in SetUp keeps the test body from running, so a machine without OpenGL ES
    // reports a skip instead of failures.
    if (!UseGles()) GTEST_SKIP() << "no off-screen OpenGL ES here: " << gles_error_;
  }
  // Installs the backend on the current engine only. A test that calls FreshHost() gets a new
  // engine and has to call this again; on failure the engine keeps the renderer backend it had.
  bool UseGles() {
    auto backend = host::MakeGlesOffscreenBackend(gles_error_);
    if (!backend) return false;
    engine->Get<host::Renderer>().SetBackend(std::move(backend));
    return true;
  }

  // A capture of 96 x 60 from (0, 0, -5) looking along +z at a small red box at the origin in
  // front of a large green one; `near_first` decides which joins the scene first.
  BeautyShotExtraFine& LoadBoxes(bool near_first, uint32_t layer_mask = host::kAllLayers) {
    return Load(
        [layer_mask](BeautyShotExtraFine& s) {
          s.TargetResolutionWidth = 96;
          s.TargetResolutionHeight = 60;
          // Two frames at the default 60 per second, so the files are 1.png and 2.png.
          s.duration = 2.0f / 60.0f;
          s.layerMask = layer_mask;
          s.object().SetPosition({0, 0, -5});
          host::Camera& camera = *s.object().Get<host::Camera>();
          camera.clearMode = host::ClearMode::kColour;
          camera.clearColour = kClear;
        },
        [near_first](host::Engine& e) {
          auto add_near = [&e] {
            // The near box alone is put on the car layer, so a mask without that bit removes it
            // and uncovers the green box behind.
            AddBox(e, "Near", {0, 0, 0}, {1, 0, 0}, 1).object().set_layer(host::kCarLayer);
          };
          if (near_first) add_near();
          AddBox(e, "Far", {0, 0, 4}, {0, 1, 0}, 3);
          if (!near_first) add_near();
        });
  }

 private:
  std::string gles_error_;
};

TEST_F(CaptureRender, AFrameIsA24BitRgbPngOfTheAskedSizeShowingTheScene) {
  // Both orders are needed: with one alone, a renderer that simply painted later objects over
  // earlier ones could still pass.
  for (bool near_first : {true, false}) {
    SCOPED_TRACE(near_first ? "near box first" : "far box first");
    FreshHost();
    ASSERT_TRUE(UseGles());
    BeautyShotExtraFine& shot = LoadBoxes(near_first);
    RunUntilQuit(10);
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    ASSERT_TRUE(Errors().empty()) << Errors().front();
    Png png = Decode(shot._folder + "/2.png");
    EXPECT_EQ(png.colourType, SPNG_COLOR_TYPE_TRUECOLOR);
    EXPECT_EQ(png.bitDepth, 8);
    EXPECT_EQ(png.width, 96);
    EXPECT_EQ(png.height, 60);
    // The nearer box covers the farther one, whichever is drawn first.
    Png::Pixel centre = png.At(48, 30);
    // Red without any green: the near box hides the far one completely at this pixel.
    EXPECT_EQ(centre.r, 255);
    EXPECT_EQ(centre.g, 0);
    // Beside the small box the large one shows; the corners show the clear colour.
    EXPECT_EQ(png.At(48 - 8, 30).g, 255);
    Png::Pixel corner = png.At(0, 0);
    EXPECT_EQ(corner.b, 255);
    EXPECT_EQ(corner.r + corner.g, 0);
  }
}

TEST_F(CaptureRender, TheLayerMaskChoosesWhatTheCaptureDraws) {
  // Every layer but the near box's, so the centre pixel turns from red to green.
  LoadBoxes(true, host::kAllLayers & ~host::LayerBit(host::kCarLayer));
  RunUntilQuit(10);
  Png png = Decode("BeautyShots/Scene/0/1.png");
  EXPECT_EQ(png.At(48, 30).g, 255);
  EXPECT_EQ(png.At(48, 30).r, 0);
}

TEST_F(CaptureRender, CaptureCamReadsEveryFrameIntoTheSameImage) {
  BeautyShotExtraFine& shot = LoadBoxes(true);
  // Disabled before the first frame, so the image below is filled by the explicit calls alone.
  shot.set_enabled(false);  // drawn by hand here, not by its own routine
  Frames(1);
  host::Camera& camera = *shot.object().Get<host::Camera>();
  // This is a reference to an image the next call draws into again, so a caller that wants to keep
  // a frame has to copy it.
  const host::RgbImage& first = shot.captureCam(camera, 96, 60);
  const uint8_t* buffer = first.pixels().data();
  Frames(1);
  const host::RgbImage& second = shot.captureCam(camera, 96, 60);
  EXPECT_EQ(&first, &second);
  // The same data address shows that a second capture of equal size did not reallocate the pixels.
  EXPECT_EQ(second.pixels().data(), buffer);
  // Row 30, pixel 48, at three bytes per pixel. Red here shows that the reused image holds a drawn
  // frame.
  const uint8_t* centre = second.row(30) + 3 * 48;
  EXPECT_EQ(centre[0], 255);
  EXPECT_EQ(centre[1], 0);
}

}  // namespace
