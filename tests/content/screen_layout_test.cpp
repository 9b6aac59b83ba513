// Every screen of the game fits the phones and tablets it runs on: at each screen size, every
// element of the garage, the open world (driving and mission screens) and the drag race lies
// inside the screen, or wholly outside it where a panel waits to slide in. Checked from the
// layout, shown or hidden.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/scenes/scene_list.h"
#include "host/interface_layout.h"
#include "host/tween.h"
#include "host/ui.h"
#include "host_fixture.h"

namespace {

struct Screen {
  int width, height;
};
constexpr Screen kScreens[] = {{1280, 720}, {2400, 1080}, {2048, 1536}};

class ScreenLayoutTest : public test::HostTest {
 protected:
  void Enter(int scene) {
    content::RegisterScenes(*engine);
    engine->LoadScene(scene);
    Frames(45);  // past the garage menu's start and slides
  }

  // Elements that show something: an image or a label, under a canvas.
  void Collect(host::SceneObject& o, bool under_canvas, std::vector<host::SceneObject*>& out) {
    under_canvas = under_canvas || o.Get<host::Canvas>() != nullptr;
    if (under_canvas && (o.Get<host::Image>() != nullptr || o.Get<host::Text>() != nullptr))
      out.push_back(&o);
    for (host::SceneObject* child : o.children()) Collect(*child, under_canvas, out);
  }

  std::string Path(const host::SceneObject& o) {
    std::string path = o.name();
    for (const host::SceneObject* p = o.parent(); p != nullptr; p = p->parent())
      path = p->name() + "/" + path;
    return path;
  }

  // Every element inside the screen, or parked wholly off it. Returns how many were inside.
  int ExpectEveryElementFits(const Screen& s, const char* what) {
    host::Interface& ui = engine->Get<host::Interface>();
    ui.screenWidth = s.width;
    ui.screenHeight = s.height;
    std::vector<host::SceneObject*> elements;
    for (host::SceneObject* root : engine->rootObjects()) Collect(*root, false, elements);
    int inside = 0;
    const float w = static_cast<float>(s.width), h = static_cast<float>(s.height), slack = 0.5f;
    for (host::SceneObject* o : elements) {
      auto r = ui.ScreenRectOf(*o);
      if (!r) continue;
      bool off = r->right <= 0 || r->left >= w || r->bottom <= 0 || r->top >= h;
      bool in =
          r->left >= -slack && r->top >= -slack && r->right <= w + slack && r->bottom <= h + slack;
      EXPECT_TRUE(in || off) << what << " at " << s.width << "x" << s.height << ": " << Path(*o)
                             << " spans " << r->left << ".." << r->right << " x " << r->top << ".."
                             << r->bottom;
      if (in) ++inside;
    }
    return inside;
  }
};

TEST_F(ScreenLayoutTest, TheGarageFitsEveryScreenWithEachPanelSlidIn) {
  Enter(content::kGarageScene);
  for (const Screen& s : kScreens) EXPECT_GT(ExpectEveryElementFits(s, "the garage"), 40);
  // Each panel the menu slides in, at the end of its path.
  auto& tweens = engine->Get<host::Tweener>();
  struct Slide {
    const char* panel;
    const char* path;
  };
  const Slide slides[] = {
      {"OptionsPanel", "Center_Trans"},       {"LevelSelectPanel", "Center_Trans"},
      {"NetworkSinglePanel", "Center_Trans"}, {"NetworkPanel", "Center_Trans"},
      {"ModesPanel", "Center_Trans"},         {"ModePanel", "Center_Trans"},
      {"TirePanel", "BottomLeft_Trans"},      {"PaintPanel", "BottomLeft_Trans"},
      {"SuspensionPanel", "BottomLeft_Trans"}};
  host::SceneObject* canvas = engine->FindObject("Canvas");
  for (const Slide& slide : slides) {
    host::SceneObject* panel = canvas->Find(slide.panel);
    ASSERT_NE(panel, nullptr) << slide.panel;
    host::Vec3 parked = panel->position();
    panel->SetPosition(tweens.GetPath(slide.path).back());
    for (const Screen& s : kScreens) ExpectEveryElementFits(s, slide.panel);
    panel->SetPosition(parked);
  }
}

TEST_F(ScreenLayoutTest, TheOpenWorldsDrivingAndMissionScreensFitEveryScreen) {
  Enter(content::kOpenWorldScene);
  for (const Screen& s : kScreens) EXPECT_GT(ExpectEveryElementFits(s, "the open world"), 30);
}

TEST_F(ScreenLayoutTest, TheDragRaceFitsEveryScreen) {
  Enter(content::kDragRaceScene);
  for (const Screen& s : kScreens) EXPECT_GT(ExpectEveryElementFits(s, "the drag race"), 20);
}

}  // namespace
