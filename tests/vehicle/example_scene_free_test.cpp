/*
 * Tests a help panel that lists the key bindings, shows or hides itself with the state of the
 * player, and sets up the scene lighting. Load registers and loads a scene that Build puts
 * together from a Layout, filling the fixture's pointers on the way. The labels are ready as soon
 * as Load returns, while the lighting and the following of the player need frames. The layouts
 * leave out the controller or the player to check what the panel does without them.
 */
#include "vehicle/example_scene_free.h"

#include <string>
#include <vector>

#include "host/input.h"
#include "host/render/light.h"
#include "host/render/renderer.h"
#include "host/ui.h"
#include "host/vehicle/scene_controller.h"
#include "host_fixture.h"

namespace {

using host::Key;

// These names serve as child names for lookups, so they must match what the panel searches for.
// ControlText is the one label that keeps its text.
constexpr const char* kLabels[] = {"ControlText", "Enter_ExitVehicle", "StartTheVehicle",
                                   "ReloadScene", "HandBrake",         "SwitchCameras",
                                   "Pause"};

// What the labels say before the panel fills them.
const std::string kUnset = "?";

// The help panel's scene: a light, optionally a scene controller with or without a player,
// and the panel below the help object.
struct Layout {
  bool controller = true;
  // Counts only together with controller, since the player is created inside that branch and hung
  // on the controller.
  bool player = true;
  bool visualizer = true;
  bool panel_shown = true;  // as the scene lays the panel out
};

class ExampleSceneFreeTest : public test::HostTest {
 protected:
  void Load(Layout layout) {
    // The layout is captured by value, so the registered builder keeps its own copy and does not
    // refer to the parameter of Load after the call has ended.
    engine->RegisterScene(2, "free", [this, layout](host::Engine& e) { Build(e, layout); });
    engine->LoadScene(2);
  }

  void Build(host::Engine& e, const Layout& layout) {
    host::SceneObject& sun = e.CreateObject("Directional Light");
    // The light starts inactive and dim, so the lighting test can tell that the panel switched it
    // on and raised it to 1.
    sun.SetActiveFlag(false);
    light = &sun.Add<host::Light>();
    light->intensity = 0.3f;
    if (layout.controller) {
      controller = &e.CreateObject("Controls").Add<host::vehicle::SceneController>();
      // Just these two keys are set here; the other keys in the expected labels come from values
      // the fixture leaves alone.
      controller->enterExitKey = Key::kLeftShift;
      controller->pauseKey = Key::kEscape;
      if (layout.player) {
        walker = &e.CreateObject("Player");
        controller->player = *walker;
      }
    }
    host::SceneObject& help = e.CreateObject("Help");
    host::SceneObject& canvas = e.CreateObject("Canvas", &help);
    background = &e.CreateObject("Background", &canvas);
    background->Add<host::Image>();
    background->SetActiveFlag(layout.panel_shown);
    for (const char* name : kLabels)
      e.CreateObject(name, background).Add<host::Text>().text = kUnset;
    panel = &help.Add<ExampleSceneFree>();
    panel->DirectionalLight = sun;
    // Written after Add, yet the test without a controller reads false once Load has returned. The
    // panel's setup therefore runs after this line and overrides it.
    panel->UIVisualizer = layout.visualizer;
  }

  std::string Label(const char* name) const {
    // Find and Get are used without a check, so the name must be one of kLabels.
    return background->Find(name)->Get<host::Text>()->text;
  }
  // The background and every label carry `shown` as their own flag.
  void ExpectPanel(bool shown, const std::string& when) const {
    EXPECT_EQ(background->activeFlag(), shown) << when;
    // Each label's own flag is checked too, because hiding the background alone would leave those
    // flags set.
    for (const char* name : kLabels) EXPECT_EQ(background->Find(name)->activeFlag(), shown) << when;
  }

  host::Light* light = nullptr;
  host::vehicle::SceneController* controller = nullptr;
  host::SceneObject* walker = nullptr;
  host::SceneObject* background = nullptr;
  ExampleSceneFree* panel = nullptr;
};

TEST_F(ExampleSceneFreeTest, ListsTheKeysByTheirHostNames) {
  Load({});
  EXPECT_EQ(Label("Enter_ExitVehicle"), "Enter/Exit Vehicle: Left Shift");
  EXPECT_EQ(Label("StartTheVehicle"), "Start the vehicle: E");
  EXPECT_EQ(Label("ReloadScene"), "Reload Scene: R");
  EXPECT_EQ(Label("HandBrake"), "Hand Brake: Space");
  EXPECT_EQ(Label("SwitchCameras"), "Switch Cameras: C");
  EXPECT_EQ(Label("Pause"), "Pause: Escape");
  EXPECT_EQ(Label("ControlText"), "?");  // shown and hidden only
  EXPECT_FALSE(panel->controllsIsNull);
  EXPECT_FALSE(panel->playerIsNull);
  EXPECT_EQ(panel->player.get(), walker);
}

TEST_F(ExampleSceneFreeTest, HidesWhileThePlayerWalksAndShowsInTheCar) {
  Load({});
  // The panel is laid out as shown, so a frame has to pass before it can follow the player's flag.
  Frames(1);
  ExpectPanel(false, "walking");
  walker->SetActiveFlag(false);  // got into a car
  Frames(1);
  ExpectPanel(true, "driving");
  walker->SetActiveFlag(true);
  Frames(1);
  ExpectPanel(false, "walking again");
}

TEST_F(ExampleSceneFreeTest, SetsTheSceneLightingWhenItStarts) {
  host::RenderSettings& lighting = engine->Get<host::Renderer>().settings;
  // Any value but 1 would do: it makes the change to 1 visible.
  lighting.reflectionIntensity = 0.4f;
  Load({});
  EXPECT_EQ(light->intensity, 0.3f) << "not before the first frame";
  Frames(1);
  EXPECT_EQ(light->intensity, 1);
  EXPECT_TRUE(light->object().activeFlag());
  EXPECT_EQ(lighting.reflectionIntensity, 1);
  EXPECT_EQ(lighting.ambientColour, (host::Colour{1, 1, 1, 1}));
  EXPECT_EQ(lighting.ambientMode, host::AmbientMode::kFlat);
}

TEST_F(ExampleSceneFreeTest, WithoutASceneControllerThePanelNeverShows) {
  Load({.controller = false});
  ExpectPanel(false, "at creation");
  EXPECT_TRUE(panel->controllsIsNull);
  // The layout asked for true, so the panel itself turned this off, which keeps it hidden in later
  // frames.
  EXPECT_FALSE(panel->UIVisualizer);
  Frames(5);
  ExpectPanel(false, "later");
  EXPECT_EQ(Label("Pause"), "?");
  EXPECT_TRUE(Errors().empty());
}

TEST_F(ExampleSceneFreeTest, WithoutAPlayerThePanelStaysAsLaidOut) {
  // Both starting states are tried, since a panel that always hid or always showed itself would
  // pass one of them.
  for (bool shown : {true, false}) {
    Load({.player = false, .panel_shown = shown});
    Frames(3);
    EXPECT_TRUE(panel->playerIsNull);
    EXPECT_EQ(background->activeFlag(), shown);
    EXPECT_EQ(Label("Pause"), "Pause: Escape") << "the keys are listed all the same";
  }
}

TEST_F(ExampleSceneFreeTest, UIVisualizerOffKeepsThePanelHidden) {
  Load({.visualizer = false});
  // The player's flag changes in both directions, so neither getting into the car nor getting out
  // may bring the panel up.
  for (bool walking : {true, false, true}) {
    walker->SetActiveFlag(walking);
    Frames(1);
    ExpectPanel(false, walking ? "walking" : "driving");
  }
}

}  // namespace
