/*
 * Lays out the free modes' screen from one list of rows that spans two canvases: the main one with
 * the garage and touch buttons, and the one under Help with the list of controls.
 * LayOutFreeModeScreen prepares the canvases first and then applies the whole list. It gives up
 * without the main canvas, but a missing help canvas does not stop it.
 */
#include <string>
#include <vector>

#include "content/layout/interface_look.h"
#include "content/layout/screens.h"

namespace content::layout {
namespace {

using pictures::Icon;
namespace c = colours;

// The free modes' screen: the way back to the garage at the top left, the direction buttons
// where the thumbs rest (touch screens only), and the controller's help panel at the top right
// while a car is driven.
std::vector<Row> FreeModeRows() {
  std::vector<Row> rows;
  rows.push_back(
      Row("Canvas/BackToGarage", At(Pin::kTopLeft, 40, -40, 290, 100)).With(Fill(c::kKnob, 50)));
  rows.push_back(Row("Canvas/BackToGarage/Icon", At(Pin::kLeft, 26, 0, 54, 54), kCreate)
                     .With(IconPaint(Icon::kBack)));
  rows.push_back(Row("Canvas/BackToGarage/Label", At(Pin::kRight, -24, 0, 160, 100))
                     .Say(Caption("GARAGE", 36)));

  rows.push_back(Row("Canvas/TouchControls", Inset(0)));
  struct Pad {
    const char* name;
    Box box;
    float radius;
    Icon icon;
    float icon_w, icon_h;
  };
  // The boxes, radii and icons repeat the steering and pedal entries of the driving screen, so the
  // thumbs find them in the same places. Change both tables together.
  const Pad pads[] = {
      {"Left", At(Pin::kBottomLeft, 60, 60, 210, 210), 105, Icon::kArrowLeft, 110, 110},
      {"Right", At(Pin::kBottomLeft, 310, 60, 210, 210), 105, Icon::kArrowRight, 110, 110},
      {"Up", At(Pin::kBottomRight, -60, 60, 180, 290), 36, Icon::kGasPedal, 120, 200},
      {"Down", At(Pin::kBottomRight, -280, 60, 220, 220), 36, Icon::kBrakePedal, 150, 150}};
  for (const Pad& p : pads) {
    const std::string path = std::string("Canvas/TouchControls/") + p.name;
    rows.push_back(Row(path, p.box).With(Fill(c::kKnob, p.radius)));
    rows.push_back(Row(path + "/Icon", At(Pin::kCentre, 0, 0, p.icon_w, p.icon_h), kCreate)
                       .With(IconPaint(p.icon)));
  }

  // The help panel shows over the game; it takes no presses.
  const std::string panel = "Help/Canvas/Background";
  rows.push_back(Row(panel, At(Pin::kTopRight, -40, -40, 560, 440)).With([] {
    Paint p = Fill(c::kPanel, 28);
    p.catchesHits = false;
    return p;
  }()));
  rows.push_back(Row(panel + "/ControlText", At(Pin::kTop, 0, -20, 500, 64)).Say([] {
    Words w = Caption(nullptr, 40, c::kAccent, host::TextAlign::kLeft);
    return w;
  }()));
  // These are object names that complete the paths below, not the words shown; the rows pass no
  // text.
  const char* lines[] = {"Enter_ExitVehicle", "StartTheVehicle", "ReloadScene",
                         "HandBrake",         "SwitchCameras",   "Pause"};
  // Six lines at steps of 54 run from -96 to -366. The last is 50 tall and ends 416 below the top,
  // inside the panel's 440, so a seventh line would need a taller panel.
  float y = -96;
  for (const char* line : lines) {
    rows.push_back(Row(panel + "/" + line, At(Pin::kTop, 0, y, 500, 50)).Say([] {
      Words w = Caption(nullptr, 28, c::kText, host::TextAlign::kLeft);
      w.style = host::FontStyle::kRegular;
      return w;
    }()));
    y -= 54;
  }
  return rows;
}

}  // namespace

void LayOutFreeModeScreen(host::Engine& engine) {
  host::SceneObject* canvas = engine.FindByPath("Canvas");
  if (canvas == nullptr) return;
  MakeCanvas(*canvas);
  // Order 1 differs from the main canvas, which takes MakeCanvas's default.
  if (host::SceneObject* help = engine.FindByPath("Help/Canvas")) MakeCanvas(*help, 1);
  static const std::vector<Row> rows = FreeModeRows();
  Apply(engine, rows);
  EnsureEventSystem(engine);
}

}  // namespace content::layout
