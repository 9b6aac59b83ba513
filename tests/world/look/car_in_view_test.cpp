// The player's car is wholly on the screen and clear of every button, gauge and banner of the
// interface: in the open world's chase and side views during a mission, and in the drag race,
// on a 16:9, a 20:9 and a 4:3 screen and a very wide window. Checked from the cameras'
// projections and the layout, so no picture is needed.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/models/car_model.h"
#include "content/scenes/drag_race_scene.h"
#include "content/scenes/open_world_scene.h"
#include "content/scenes/scene_list.h"
#include "host/interface_layout.h"
#include "host/render/camera.h"
#include "host/render/matrix.h"
#include "host/render/mesh_renderer.h"
#include "host/render/renderer.h"
#include "host/ui.h"
#include "host_fixture.h"
#include "play/screen_moments.h"
#include "shared/state.h"
#include "vehicle/drift_camera.h"

namespace {

struct Screen {
  int width, height;
  const char* name;
};
// The names appear in failure messages and, with other characters replaced, in the test names.
constexpr Screen kScreens[] = {
    {1280, 720, "16:9"}, {2400, 1080, "20:9"}, {1024, 768, "4:3"}, {1280, 400, "1280 x 400"}};

// Pixels from the top left corner, with y growing downwards, as in the interface layout.
struct Rect {
  float left, top, right, bottom;
};

class CarInViewTest : public test::HostTest, public ::testing::WithParamInterface<Screen> {
 protected:
  // The renderer and the interface must be given the same size, because the car's rectangle and
  // those of the elements are compared in the same pixels.
  void SetScreen() {
    const Screen& s = GetParam();
    engine->Get<host::Renderer>().screen.SetCurrent(s.width, s.height, false);
    host::Interface& ui = engine->Get<host::Interface>();
    ui.screenWidth = s.width;
    ui.screenHeight = s.height;
  }

  // Loads the scene of the named moment and plays up to it. The screen size is set after the scene
  // has run a frame and before the play begins, so the moment is reached at the tested size.
  void PlayTo(const char* moment) {
    content::RegisterScenes(*engine);
    for (const content::ScreenMoment& m : content::ScreenMoments()) {
      if (m.name != moment) continue;
      engine->LoadScene(m.scene);
      Frames(1);
      SetScreen();
      ASSERT_TRUE(m.play(*engine)) << moment;
      return;
    }
    FAIL() << "no moment " << moment;
  }

  // The camera that ends up on the screen: the deepest enabled one drawing to it.
  const host::Camera& ScreenCamera() {
    const host::Camera* top = nullptr;
    // With equal depth the later camera in the list wins, because of the `>=`.
    for (const host::Camera* c : engine->Get<host::Renderer>().cameras())
      if (c->enabled && c->object().activeInScene() && !c->target &&
          (top == nullptr || c->depth >= top->depth))
        top = c;
    EXPECT_NE(top, nullptr);
    return *top;
  }

  // Where everything drawn of `car` lands on the screen, in pixels from the top left.
  Rect OnScreen(const host::SceneObject& car) {
    const host::Camera& camera = ScreenCamera();
    const Screen& s = GetParam();
    const host::SceneObject& eye = camera.object();
    host::Mat4 vp =
        host::Mat4::Perspective(camera.fieldOfView, static_cast<float>(s.width) / s.height,
                                camera.nearPlane, camera.farPlane) *
        host::Mat4::View(eye.position(), eye.rotation());
    // Starts inside out, so the first projected corner sets all four sides.
    Rect r{1e9f, 1e9f, -1e9f, -1e9f};
    int parts = 0;
    for (const host::MeshRenderer* m : car.FindAllInSubtree<host::MeshRenderer>(false)) {
      if (!m->shown()) continue;
      ++parts;
      host::Bounds b = m->worldBounds();
      // The three bits of k choose the corner: k = 5 takes the largest x, the smallest y and the
      // largest z. The projected box encloses the mesh, so the rectangle can be larger than the
      // drawn car but not smaller.
      for (int k = 0; k < 8; ++k) {
        host::Vec3 p{k & 1 ? b.max.x : b.min.x, k & 2 ? b.max.y : b.min.y,
                     k & 4 ? b.max.z : b.min.z};
        // The matrix is stored by columns, so a row is read in steps of four. The depth row is
        // left out, since only the place on the screen is needed.
        const float* m4 = vp.m;
        float x = m4[0] * p.x + m4[4] * p.y + m4[8] * p.z + m4[12];
        float y = m4[1] * p.x + m4[5] * p.y + m4[9] * p.z + m4[13];
        float w = m4[3] * p.x + m4[7] * p.y + m4[11] * p.z + m4[15];
        EXPECT_GT(w, 0.0f) << "a part of the car is behind the camera";
        // Dividing by a w that is zero or negative would give a meaningless or mirrored point, so
        // the corner is left out after the failure is recorded.
        if (w <= 0) continue;
        // Maps -1..1 to pixels and turns y over: on 1280 x 720, x / w = 0.5 gives 960 and y / w =
        // 0.5 gives 180.
        float px = (x / w * 0.5f + 0.5f) * s.width, py = (0.5f - y / w * 0.5f) * s.height;
        r = {std::min(r.left, px), std::min(r.top, py), std::max(r.right, px),
             std::max(r.bottom, py)};
      }
    }
    // A car without drawn parts would leave the inside-out rectangle, which passes every later
    // check, so it has to fail here.
    EXPECT_GT(parts, 0) << car.name() << " shows nothing";
    return r;
  }

  // Every element that shows something, and where it is; strips that span the screen (shades,
  // panels waiting off it) do not hide the car.
  void ExpectClearOfInterface(const Rect& car, const std::string& what) {
    const Screen& s = GetParam();
    EXPECT_GE(car.left, 0) << what;
    EXPECT_GE(car.top, 0) << what;
    EXPECT_LE(car.right, s.width) << what;
    EXPECT_LE(car.bottom, s.height) << what;
    host::Interface& ui = engine->Get<host::Interface>();
    ui.Walk([&](const host::InterfaceElement& e) {
      // Each `return` in this function skips one element only; the walk goes on with the next.
      if (e.alpha < 0.05f) return;
      const auto* image = e.object->Get<host::Image>();
      const auto* text = e.object->Get<host::Text>();
      bool shows = (image && image->colour.a > 0.05f) || (text && !text->text.empty());
      if (!shows) return;
      auto r = ui.ScreenRectOf(*e.object);
      // On a screen 1280 wide, elements wider than 1152 pixels are passed over.
      if (!r || r->right - r->left > 0.9f * s.width) return;
      // The comparisons are strict, so an element that only touches the car's edge does not count
      // as covering it.
      bool overlaps = r->left < car.right && r->right > car.left && r->top < car.bottom &&
                      r->bottom > car.top;
      EXPECT_FALSE(overlaps) << what << " on " << s.name << ": " << e.object->name() << " ("
                             << r->left << ".." << r->right << " x " << r->top << ".."
                             << r->bottom << ") covers the car (" << car.left << ".." << car.right
                             << " x " << car.top << ".." << car.bottom << ")";
    });
  }

  const host::SceneObject& PlayerCar() {
    for (const char* name : content::kPlayerCarNames)
      if (host::SceneObject* car = engine->FindObject(name); car && car->activeInScene())
        return *car;
    // The test has failed by now; the root object is returned only because the function must
    // return a reference.
    ADD_FAILURE() << "no player's car is out";
    return *engine->rootObjects().front();
  }
};

TEST_P(CarInViewTest, TheMissionShowsTheCarInTheChaseAndSideViews) {
  PlayTo("mission-run");
  const host::SceneObject& car = PlayerCar();
  ExpectClearOfInterface(OnScreen(car), "the chase view");
  auto* chase = engine->FindObject("Main Camera")->Get<DriftCamera>();
  // Switches the view through the camera's own flag, without the braking that would lead to it in
  // play, and gives it two frames before measuring.
  chase->m_ShowingSideView = true;
  Frames(2);
  ExpectClearOfInterface(OnScreen(car), "the side view");
}

TEST_P(CarInViewTest, TheDragRaceShowsTheCarAtTheStart) {
  content::RegisterScenes(*engine);
  engine->LoadScene(content::kDragRaceScene);
  Frames(1);
  SetScreen();
  // The car is measured after 80 frames at the tested size, not right after loading.
  Frames(80);
  ExpectClearOfInterface(OnScreen(*engine->FindObject(content::kDragCarName)), "the drag race");
}

// Runs both tests once per screen. GoogleTest accepts only letters, digits and underscores in
// these names, so "16:9" becomes "16_9" and "1280 x 400" becomes "1280_x_400".
INSTANTIATE_TEST_SUITE_P(Screens, CarInViewTest, ::testing::ValuesIn(kScreens),
                         [](const auto& info) {
                           std::string n = info.param.name;
                           std::replace_if(
                               n.begin(), n.end(), [](char c) { return !std::isalnum(c); }, '_');
                           return n;
                         });

}  // namespace
