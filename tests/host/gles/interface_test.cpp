// The interface drawn by the OpenGL ES renderer off-screen: images, groups and labels, read back
// as pixels.
#include <gtest/gtest.h>

#include <string>

#include "host/render/interface_pass.h"
#include "host/render/renderer.h"
#include "host/ui.h"
#include "host_fixture.h"
#include "host_freetype/freetype_fonts.h"
#include "host_gles/gles_backend.h"

namespace {

using host::Colour;
using host::RgbImage;

struct Pixel {
  int r, g, b;
};

Pixel At(const RgbImage& image, int x, int y) {
  const uint8_t* p = image.row(y) + 3 * x;
  return {p[0], p[1], p[2]};
}

// A 200 x 100 screen whose canvas has the same reference size: one canvas unit is one pixel,
// and canvas (0, 0) is pixel (100, 50).
class InterfaceDrawTest : public test::HostTest {
 protected:
  void SetUp() override {
    if (!host::UseGlesOffscreen(*engine)) GTEST_SKIP() << "no OpenGL ES context here";
    renderer().screen.SetResolution(200, 100, false);
    canvas_ = &Object("Canvas");
    auto& c = canvas_->Add<host::Canvas>();
    c.referenceWidth = 200;
    c.referenceHeight = 100;
  }
  host::Renderer& renderer() { return engine->Get<host::Renderer>(); }
  RgbImage Draw() {
    Frames(1);
    return renderer().ReadBackScreen();
  }
  // An element pinned at the canvas centre, `w` x `h` units, centred on (x, y).
  host::SceneObject& Element(const char* name, float x, float y, float w, float h,
                             host::SceneObject* parent = nullptr) {
    host::SceneObject& o = Object(name, parent ? parent : canvas_);
    auto& rect = o.Add<host::InterfaceRect>();
    rect.size = {w, h};
    rect.SetPosition({x, y});
    return o;
  }
  host::SceneObject* canvas_ = nullptr;
};

TEST_F(InterfaceDrawTest, AnImageCoversItsRectangleAndLaterSiblingsDrawOnTop) {
  auto& back = Element("Back", 0, 0, 100, 60).Add<host::Image>();
  back.colour = Colour{1, 0, 0, 1};
  Element("Front", 25, 0, 50, 60).Add<host::Image>().colour = Colour{0, 0, 1, 1};
  RgbImage image = Draw();
  // The back spans pixels 50..149 x 20..79, the front 100..149.
  EXPECT_EQ(At(image, 50, 20).r, 255);
  EXPECT_EQ(At(image, 99, 79).r, 255);
  EXPECT_EQ(At(image, 100, 50).b, 255);
  EXPECT_EQ(At(image, 100, 50).r, 0);
  EXPECT_EQ(At(image, 49, 50).r, 0);
  EXPECT_EQ(At(image, 150, 50).b, 0);
  EXPECT_EQ(At(image, 75, 19).r, 0);
  EXPECT_EQ(engine->Get<host::InterfacePass>().drawCalls(), 1);
}

TEST_F(InterfaceDrawTest, AGroupAtHalfAlphaDrawsHalfStrengthOverTheBackground) {
  Element("Background", 0, 0, 200, 100).Add<host::Image>().colour = Colour{0, 0, 1, 1};
  host::SceneObject& group = Element("Group", 0, 0, 200, 100);
  group.Add<host::InterfaceGroup>().alpha = 0.5f;
  Element("White", 0, 0, 40, 40, &group).Add<host::Image>().colour = Colour::White();
  RgbImage image = Draw();
  Pixel mixed = At(image, 100, 50);
  EXPECT_NEAR(mixed.r, 128, 2);
  EXPECT_NEAR(mixed.g, 128, 2);
  EXPECT_NEAR(mixed.b, 255, 1);
  Pixel outside = At(image, 10, 10);
  EXPECT_EQ(outside.r, 0);
  EXPECT_EQ(outside.b, 255);
}

TEST_F(InterfaceDrawTest, ALabelDrawsLetterPixelsInsideItsRectangleAndNoneOutside) {
  ASSERT_TRUE(host::UseFreeTypeFonts(*engine));
  host::SceneObject& o = Element("Label", -20, 5, 120, 40);
  auto& label = o.Add<host::Text>();
  label.text = "WWWWWWWWWWWWWWWWWWWW";  // far wider than the rectangle: it must be cut
  label.size = 30;
  label.align = host::TextAlign::kLeft;
  RgbImage image = Draw();
  // The rectangle spans pixels 20..139 x 25..64.
  int inside = 0, outside = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      bool lit = At(image, x, y).r > 40;
      bool in = x >= 20 && x < 140 && y >= 25 && y < 65;
      (in ? inside : outside) += lit ? 1 : 0;
    }
  EXPECT_GT(inside, 400);
  EXPECT_EQ(outside, 0);
  EXPECT_TRUE(Errors().empty());
}

TEST_F(InterfaceDrawTest, AMissingFontIsOneErrorLineAndNoText) {
  host::FontFiles files;
  files.regular = "/no/such/folder/Missing.ttf";
  files.bold = files.regular;
  EXPECT_FALSE(host::UseFreeTypeFonts(*engine, files));
  auto& label = Element("Label", 0, 0, 200, 100).Add<host::Text>();
  label.text = "Countdown : 20";
  RgbImage image = Draw();
  Draw();
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_NE(Errors()[0].find("/no/such/folder/Missing.ttf"), std::string::npos);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) ASSERT_EQ(At(image, x, y).r, 0);
}

TEST_F(InterfaceDrawTest, RoundedCornersLeaveTheCornerPixelsClear) {
  auto& panel = Element("Panel", 0, 0, 100, 60).Add<host::Image>();
  panel.colour = Colour::White();
  panel.cornerRadius = 20;
  RgbImage image = Draw();
  EXPECT_EQ(At(image, 50, 20).r, 0);     // the very corner
  EXPECT_EQ(At(image, 100, 20).r, 255);  // the middle of the top edge
  EXPECT_EQ(At(image, 50, 50).r, 255);   // the middle of the left edge
}

}  // namespace
