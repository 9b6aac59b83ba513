// The interface's layout and hit-testing: pointers given in screen pixels reach the topmost
// element under them and click buttons.
#include <gtest/gtest.h>

#include <vector>

#include "host/interface_layout.h"
#include "host/pointer.h"
#include "host/ui.h"
#include "host_fixture.h"

namespace {

// Counts its button's clicks and whether a pointer holds it down.
class Clicks : public host::Behaviour {
 public:
  int clicks = 0;
  bool held = false;
  void Count() { ++clicks; }
  void onPointerDown(const host::PointerEvent&) override { held = true; }
  void onPointerUp(const host::PointerEvent&) override { held = false; }
};

// A 200 x 100 screen whose canvas has that reference size: one canvas unit is one pixel and
// canvas (0, 0) is pixel (100, 50).
class InterfaceTest : public test::HostTest {
 protected:
  InterfaceTest() {
    ui().screenWidth = 200;
    ui().screenHeight = 100;
    canvas = &Object("Canvas");
    auto& c = canvas->Add<host::Canvas>();
    c.referenceWidth = 200;
    c.referenceHeight = 100;
    host::SceneObject& es = Object("EventSystem");
    es.Add<host::EventSystem>();
    es.Add<host::PointerInputModule>();
  }
  host::Interface& ui() { return engine->Get<host::Interface>(); }
  host::Pointers& pointers() { return engine->Get<host::Pointers>(); }

  // A button pinned at the canvas centre with its bottom-left corner at (x, y), w x h units.
  Clicks& AddButton(const char* name, float x, float y, float w, float h,
                    host::SceneObject* parent = nullptr) {
    host::SceneObject& o = Object(name, parent ? parent : canvas);
    auto& rect = o.Add<host::InterfaceRect>();
    rect.pivot = {0, 0};
    rect.size = {w, h};
    rect.SetPosition({x, y});
    o.Add<host::Image>();
    auto& clicks = o.Add<Clicks>();
    o.Add<host::Button>().AddListener(clicks, &Clicks::Count);
    return clicks;
  }
  void Tap(float x, float y, int pointer = 0) {
    pointers().PressAt(x, y, pointer);
    pointers().ReleaseAt(x, y, pointer);
    Frames(1);
  }

  host::SceneObject* canvas = nullptr;
};

TEST_F(InterfaceTest, AButtonIsClickedAtItsCentreAndNotOnePixelOutside) {
  // Canvas x 0..40, y 0..20: pixels 100..139 across, 30..49 down.
  Clicks& button = AddButton("Button", 0, 0, 40, 20);
  struct Case {
    float x, y;
    int clicks;
  };
  const Case cases[] = {
      {120.5f, 40.5f, 1},                      // the centre pixel
      {100.5f, 30.5f, 1}, {139.5f, 49.5f, 1},  // its corner pixels
      {99.5f, 40.5f, 0},  {140.5f, 40.5f, 0},  // a pixel left and right
      {120.5f, 29.5f, 0}, {120.5f, 50.5f, 0},  // a pixel above and below
  };
  for (const Case& c : cases) {
    button.clicks = 0;
    Tap(c.x, c.y);
    EXPECT_EQ(button.clicks, c.clicks) << c.x << ", " << c.y;
  }
  auto rect = ui().ScreenRectOf(button.object());
  ASSERT_TRUE(rect.has_value());
  EXPECT_FLOAT_EQ(rect->centreX(), 120);
  EXPECT_FLOAT_EQ(rect->centreY(), 40);
}

TEST_F(InterfaceTest, APressThatLeavesTheButtonBeforeReleaseClicksNothing) {
  Clicks& button = AddButton("Button", 0, 0, 40, 20);
  Clicks& other = AddButton("Other", -60, 0, 40, 20);
  pointers().PressAt(120, 40);
  pointers().MoveTo(160, 40);
  pointers().ReleaseAt(160, 40);
  Frames(1);
  EXPECT_EQ(button.clicks, 0);
  EXPECT_FALSE(button.held);
  // Down on one button and up on another clicks neither.
  pointers().PressAt(120, 40);
  pointers().ReleaseAt(60, 40);
  Frames(1);
  EXPECT_EQ(button.clicks, 0);
  EXPECT_EQ(other.clicks, 0);
  EXPECT_EQ(button.object().Get<host::Button>()->heldBy(), 0);
}

TEST_F(InterfaceTest, TwoFingersOnTwoButtonsHoldBoth) {
  Clicks& steer = AddButton("Steer", -90, -40, 40, 40);
  Clicks& gas = AddButton("Gas", 50, -40, 40, 40);
  pointers().PressAt(30, 70, 1);
  pointers().PressAt(170, 70, 2);
  Frames(1);
  EXPECT_TRUE(steer.held);
  EXPECT_TRUE(gas.held);
  EXPECT_EQ(steer.object().Get<host::Button>()->heldBy(), 1);
  EXPECT_EQ(gas.object().Get<host::Button>()->heldBy(), 1);
  pointers().ReleaseAt(30, 70, 1);
  Frames(1);
  EXPECT_FALSE(steer.held);
  EXPECT_TRUE(gas.held);
  EXPECT_EQ(steer.clicks, 1);
  EXPECT_EQ(gas.clicks, 0);
}

TEST_F(InterfaceTest, TheTopmostElementTakesThePressAndHiddenOnesAreSkipped) {
  Clicks& below = AddButton("Below", 0, 0, 40, 20);
  Clicks& above = AddButton("Above", 0, 0, 40, 20);  // a later sibling draws on top
  Tap(120, 40);
  EXPECT_EQ(above.clicks, 1);
  EXPECT_EQ(below.clicks, 0);

  above.object().SetActiveFlag(false);
  Tap(120, 40);
  EXPECT_EQ(below.clicks, 1);

  // A group that blocks no hits lets the press through to what lies below it.
  above.object().SetActiveFlag(true);
  above.object().Add<host::InterfaceGroup>().blocksHits = false;
  Tap(120, 40);
  EXPECT_EQ(below.clicks, 2);
  EXPECT_EQ(above.clicks, 1);
}

TEST_F(InterfaceTest, AButtonThatIsNotInteractableTakesThePressButIsNotClicked) {
  Clicks& below = AddButton("Below", 0, 0, 40, 20);
  Clicks& above = AddButton("Above", 0, 0, 40, 20);
  above.object().Get<host::Button>()->interactable = false;
  Tap(120, 40);
  EXPECT_EQ(above.clicks, 0);
  EXPECT_EQ(below.clicks, 0);
}

TEST_F(InterfaceTest, ElementsFollowTheirAnchorsAndTheCanvasScale) {
  // On the reference canvas of 1920 x 1080, a 100-unit square pinned 20 units in from the
  // bottom-right corner.
  host::Canvas* c = canvas->Get<host::Canvas>();
  c->referenceWidth = 1920;
  c->referenceHeight = 1080;
  host::SceneObject& o = Object("Corner", canvas);
  auto& rect = o.Add<host::InterfaceRect>();
  rect.anchorMin = rect.anchorMax = rect.pivot = {1, 0};
  rect.size = {100, 100};
  rect.SetPosition({-20, 20});
  struct Case {
    int w, h;
    float scale;
  };
  for (Case s : {Case{1920, 1080, 1}, Case{1280, 720, 2.0f / 3}, Case{2400, 1080, 1.118034f},
                 Case{2048, 1536, 1.2316386f}}) {
    ui().screenWidth = s.w;
    ui().screenHeight = s.h;
    EXPECT_NEAR(c->ScaleFor(s.w, s.h), s.scale, 1e-4f);
    auto r = ui().ScreenRectOf(o);
    ASSERT_TRUE(r.has_value());
    EXPECT_NEAR(r->right, static_cast<float>(s.w) - 20 * s.scale, 0.01f) << s.w;
    EXPECT_NEAR(r->bottom, static_cast<float>(s.h) - 20 * s.scale, 0.01f) << s.w;
    EXPECT_NEAR(r->width(), 100 * s.scale, 0.01f) << s.w;
  }
}

TEST_F(InterfaceTest, MovingTheObjectMovesItsRectangle) {
  Clicks& button = AddButton("Button", 0, 0, 40, 20);
  button.object().SetPosition({-100, -50, 0});  // as a tween does: world position on the canvas
  Tap(1, 99);                                   // its corner is now the screen's bottom-left
  EXPECT_EQ(button.clicks, 1);
}

}  // namespace
