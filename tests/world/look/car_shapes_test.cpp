// The five cars of the garage are five shapes, not one body in five colours: each car drawn
// side on and from behind, its outline differs from every other car's. Set CAR_PICTURES to a
// folder to keep the pictures.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "content/models/car_model.h"
#include "content/models/look.h"
#include "host/image/png_encoder.h"
#include "host/render/camera.h"
#include "host/render/renderer.h"
#include "host_fixture.h"
#include "host_gles/gles_backend.h"

namespace {

constexpr int kWidth = 200, kHeight = 80;
constexpr host::Colour kClear = host::Colour::Bytes(0, 0, 255);

class CarShapesTest : public test::HostTest {
 protected:
  void SetUp() override {
    if (!host::UseGlesOffscreen(*engine)) GTEST_SKIP() << "no OpenGL ES off-screen context";
  }

  // Which pixels the car covers, seen from `eye` towards the car's middle.
  std::vector<bool> Outline(const content::CarShape& shape, host::Vec3 eye, int index,
                            const char* view) {
    host::SceneObject& car = Object("Car");
    content::BuildCarModel(*engine, car, shape);
    host::SceneObject& o = Object("Camera");
    o.SetPosition(eye);
    content::AimAt(o, {0, 0.8f, 0});
    auto& camera = o.Add<host::Camera>();
    camera.fieldOfView = 30;
    camera.clearMode = host::ClearMode::kColour;
    camera.clearColour = kClear;
    camera.target = std::make_shared<host::RenderTarget>(kWidth, kHeight);
    Frames(1);
    host::RgbImage image = engine->Get<host::Renderer>().ReadBack(*camera.target);
    if (const char* folder = std::getenv("CAR_PICTURES"))
      host::WritePng(std::filesystem::path(folder) /
                         ("car" + std::to_string(index) + "_" + view + ".png"),
                     image);
    std::vector<bool> covered;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const uint8_t* p = image.row(y) + 3 * x;
        covered.push_back(!(p[0] == 0 && p[1] == 0 && p[2] == 255));
      }
    engine->Destroy(car);
    engine->Destroy(o);
    Frames(1);
    return covered;
  }
};

TEST_F(CarShapesTest, EveryCarOfTheGarageHasAnOutlineOfItsOwn) {
  const auto& shapes = content::PlayerCarShapes();
  struct View {
    const char* name;
    host::Vec3 eye;
  };
  const View views[] = {{"side", {14, 1.2f, 0}}, {"back", {0, 1.6f, -14}}};
  for (const View& v : views) {
    std::vector<std::vector<bool>> outlines;
    for (size_t i = 0; i < shapes.size(); ++i)
      outlines.push_back(Outline(shapes[i], v.eye, static_cast<int>(i), v.name));
    for (size_t a = 0; a < outlines.size(); ++a)
      for (size_t b = a + 1; b < outlines.size(); ++b) {
        int differ = 0, either = 0;
        for (size_t k = 0; k < outlines[a].size(); ++k) {
          differ += outlines[a][k] != outlines[b][k];
          either += outlines[a][k] || outlines[b][k];
        }
        ASSERT_GT(either, 200) << v.name;
        // The side view must tell every pair apart; from behind, cars of a width may look
        // alike but not the same.
        EXPECT_GT(differ, either * (v.name == std::string("side") ? 12 : 4) / 100)
            << shapes[a].name << " and " << shapes[b].name << " look alike from the " << v.name;
      }
  }
}

}  // namespace
