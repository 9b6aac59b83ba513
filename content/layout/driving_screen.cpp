/*
 * Lays out the interface of the driving scenes from lists of rows, each giving an object's path,
 * its box and what it shows. DrivingRows covers the controls, speedometer and coin counter;
 * MissionRows covers the mission screen, map panel, start screen, clock and counter. Each LayOut
 * function finds the canvas, prepares it, applies its list and then sees to the event system. The
 * lists are built once and kept, so they hold nothing that belongs to a particular engine.
 * LayOutOpenWorldScreens runs both layouts and then adds the pause front end on the same canvas.
 */
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "content/layout/front_end_rows.h"
#include "content/layout/interface_look.h"
#include "content/layout/screens.h"
#include "content/models/dials.h"
#include "dragrace/speedometer.h"

namespace content::layout {
namespace {

using pictures::Icon;
namespace c = colours;

// One driving button: where it sits and what it shows.
struct Control {
  // Used as the last part of the object's path, so a change here renames the object.
  const char* name;
  Box box;
  // Half the shorter side makes a round button: 105 for the 210-unit steering buttons. The pedals
  // and the hand brake use 36 and keep straight sides.
  float radius;
  Icon icon;
  float icon_w, icon_h;
};

// The thumbs rest at the bottom corners: steering on the left, the pedals and the hand brake on
// the right.
const std::array<Control, 5> kControls = {{
    {"Steer left", At(Pin::kBottomLeft, 60, 60, 210, 210), 105, Icon::kArrowLeft, 110, 110},
    {"Steer right", At(Pin::kBottomLeft, 310, 60, 210, 210), 105, Icon::kArrowRight, 110, 110},
    {"Accelerate", At(Pin::kBottomRight, -60, 60, 180, 290), 36, Icon::kGasPedal, 120, 200},
    {"Brake", At(Pin::kBottomRight, -280, 60, 220, 220), 36, Icon::kBrakePedal, 150, 150},
    {"Handbrake", At(Pin::kBottomRight, -290, 320, 200, 150), 36, Icon::kHandBrake, 100, 100},
}};

// The open world's own buttons along the top left, where they exist.
struct Corner {
  const char* name;
  Icon icon;
};
constexpr Corner kCornerButtons[] = {
    {"MapToggle", Icon::kMap}, {"Reset", Icon::kRestart}, {"CameraView", Icon::kCamera}};

// Style for a figure whose text is not set here. The coin counter's lines take the default right
// alignment and padding; the mission clock and counter ask for centred text with no padding.
Words Value(float size, host::TextAlign align = host::TextAlign::kRight, float padding = 28) {
  Words w = Caption(nullptr, size, c::kText, align);
  w.padding = padding;
  return w;
}

// A parent's row stands before the rows of its children; keep that order when adding parts.
std::vector<Row> DrivingRows() {
  std::vector<Row> rows;
  rows.push_back(Row("Canvas/DrivingScreen", Inset(0)));
  rows.push_back(
      Row("Canvas/DrivingScreen/Shade", At(Pin::kBottomEdge, 0, 0, 0, 340), kCreate | kBehind)
          .With(PictureOf(pictures::Shade(true))));
  rows.push_back(Row("Canvas/DrivingScreen/Controls", Inset(0), kCreate));
  for (const Control& b : kControls) {
    std::string path = std::string("Canvas/DrivingScreen/Controls/") + b.name;
    rows.push_back(Row(path, b.box, kCreate).With(Fill(c::kKnob, b.radius)));
    rows.push_back(Row(path + "/Icon", At(Pin::kCentre, 0, 0, b.icon_w, b.icon_h), kCreate)
                       .With(IconPaint(b.icon)));
  }
  // The buttons are 135 apart and 110 wide, which puts them at x 40, 175 and 310 with gaps of 25.
  // The radius of 55 is half the width, so they are round.
  for (size_t i = 0; i < std::size(kCornerButtons); ++i)
    AddButton(rows, std::string("Canvas/DrivingScreen/Controls/") + kCornerButtons[i].name,
              At(Pin::kTopLeft, 40 + 135.0f * static_cast<float>(i), -40, 110, 110), c::kKnob, 55,
              Face::kIconOnly, kCornerButtons[i].icon, nullptr);

  // The speedometer over the steering buttons: the bottom middle is the player's car's.
  constexpr float kDial = 250, k = kDial / 340;
  // Sizes inside the dial are written for a dial of 340 units and multiplied by k, 250 / 340 or
  // about 0.735. The marks' radius of 100 thus becomes about 73.5, and a new kDial rescales the
  // whole instrument.
  rows.push_back(Row("Canvas/Speedometer", At(Pin::kBottomLeft, 165, 300, kDial, kDial))
                     .With(PictureOf(pictures::SpeedDial())));
  static const char* const kNumbers[] = {"0", "40", "80", "120", "160", "200", "240"};
  const pictures::DialMarks marks = pictures::SpeedDialMarks();
  for (size_t i = 0; i < std::size(kNumbers); ++i) {
    // Seven numbers leave six equal gaps, hence the 6: "0" falls on marks.from, "120" (i = 3)
    // halfway and "240" on marks.to. Adding a number means changing the divisor as well.
    float turn = marks.from + (marks.to - marks.from) * static_cast<float>(i) / 6.0f;
    // A turn of 0 points straight up, while cos and sin measure from the right, so 90 degrees are
    // added before the change to radians. A turn of 90 gives 180 degrees, which puts the number at
    // the left of the dial.
    float a = (90 + turn) * 3.14159265f / 180;
    rows.push_back(Row(std::string("Canvas/Speedometer/Mark ") + kNumbers[i],
                       At(Pin::kCentre, 100 * k * std::cos(a), 100 * k * std::sin(a), 76 * k,
                          36 * k),
                       kCreate)
                       .Say(Caption(kNumbers[i], 24 * k)));
  }
  // The text starts as "0", which agrees with the needle's resting place set in
  // LayOutDrivingScreen.
  rows.push_back(Row("Canvas/Speedometer/Kmh", At(Pin::kCentre, 0, -78 * k, 200 * k, 70 * k),
                     kCreate)
                     .Say(Caption("0", 60 * k)));
  rows.push_back(Row("Canvas/Speedometer/Unit", At(Pin::kCentre, 0, -122 * k, 200 * k, 34 * k),
                     kCreate)
                     .Say(Caption("km/h", 26 * k, c::kDim)));
  // The needle's box is centred on the dial, so turning it about its own centre also turns it
  // about the dial's. Moving the box off centre would make it swing round the wrong point.
  rows.push_back(Row("Canvas/Speedometer/Needle", At(Pin::kCentre, 0, 0, 40 * k, 320 * k),
                     kCreate | kTurnsAboutCentre)
                     .With(PictureOf(pictures::Needle())));

  // Pause in the corner; coins and distance beside it.
  AddButton(rows, "Canvas/PauseButton", At(Pin::kTopRight, -40, -40, 110, 110), c::kKnob, 55,
            Face::kIconOnly, Icon::kPause, nullptr);
  // The height of 176 is the sum of the two lines inside: 88 for the coins, a gap of 12 and 76 for
  // the distance, which therefore starts 100 below the top.
  rows.push_back(Row("Canvas/CoinCounter", At(Pin::kTopRight, -180, -40, 380, 176)));
  rows.push_back(Row("Canvas/CoinCounter/Coins", At(Pin::kTop, 0, 0, 380, 88))
                     .With(Fill(c::kPanel, 44))
                     .Say([] {
                       // The function is called on the spot, so the row receives finished Words;
                       // it exists to change the colour, which Value does not take.
                       Words w = Value(42);
                       w.colour = c::kGold;
                       return w;
                     }()));
  rows.push_back(Row("Canvas/CoinCounter/Coins/Coin", At(Pin::kLeft, 16, 0, 64, 64), kCreate)
                     .With(PictureOf(pictures::Coin())));
  rows.push_back(Row("Canvas/CoinCounter/Distance", At(Pin::kTop, 0, -100, 380, 76))
                     .With(Fill(c::kPanel, 38))
                     .Say(Value(36)));
  rows.push_back(Row("Canvas/CoinCounter/Distance/Icon", At(Pin::kLeft, 22, 0, 50, 50), kCreate)
                     .With(IconPaint(Icon::kFlag)));
  return rows;
}

// A map button of the world's panels: a chip with the map's icon and name.
struct MapButton {
  // The name goes into the object's path and the label is what the player reads. The name keeps
  // its lower case and, in "race arena", its space.
  const char* name;
  const char* label;
  Icon icon;
};
constexpr MapButton kMapButtons[] = {{"waterfront", "WATERFRONT", Icon::kWaterfront},
                                     {"mountain", "MOUNTAIN", Icon::kMountain},
                                     {"city", "CITY", Icon::kCity},
                                     {"airport", "AIRPORT", Icon::kAirport},
                                     {"race arena", "RACE ARENA", Icon::kRaceArena}};

// Used for both result panels and the map panel; y is the height of the row of buttons relative to
// the panel's centre.
void AddMapButtons(std::vector<Row>& rows, const std::string& panel, float y) {
  for (size_t i = 0; i < std::size(kMapButtons); ++i) {
    // 2 is the middle index of five buttons, so x runs -352, -176, 0, 176, 352. At 164 wide they
    // leave gaps of 12 and span 868 units, inside the 1000 and 1040 of the panels. A sixth button
    // would need a new middle and a narrower step.
    float x = (static_cast<float>(i) - 2.0f) * 176.0f;
    AddButton(rows, panel + "/" + kMapButtons[i].name, At(Pin::kCentre, x, y, 164, 120),
              c::kPanelLight, 20, Face::kIconOverLabel, kMapButtons[i].icon, kMapButtons[i].label,
              20);
  }
}

// Each map's part of the mission screen: its title and start button.
struct MissionPart {
  // Names the object under Canvas/MissionScreen; the title is the text shown.
  const char* name;
  const char* title;
  Icon icon;
};
constexpr MissionPart kParts[] = {{"Back waterfront", "WATERFRONT", Icon::kWaterfront},
                                  {"Back mountain", "MOUNTAIN", Icon::kMountain},
                                  {"Back city", "CITY", Icon::kCity},
                                  {"Back airport", "AIRPORT", Icon::kAirport},
                                  {"Back race arena", "RACE ARENA", Icon::kRaceArena}};

// Sentences use the regular face and may wrap, so a long one runs on to a second line within its
// box.
Words Body(const char* text, float size, host::Colour colour = c::kText) {
  Words w = Caption(text, size, colour);
  w.style = host::FontStyle::kRegular;
  w.wrap = true;
  return w;
}

// The map parts, the arena choice and the result panels share one screen and partly the same
// places: each part's title sits at (0, 165), for instance. This list places them all and does not
// choose which one is active.
std::vector<Row> MissionRows() {
  std::vector<Row> rows;
  const std::string screen = "Canvas/MissionScreen";
  rows.push_back(Row(screen, Inset(0)).With(Fill(c::kShade)));
  rows.push_back(Row(screen + "/Card", At(Pin::kCentre, 0, 0, 1040, 680), kCreate | kBehind)
                     .With(Fill(c::kPanelSolid, 44)));
  for (const MissionPart& p : kParts) {
    std::string part = screen + "/" + p.name;
    rows.push_back(Row(part, Inset(0)));
    rows.push_back(Row(part + "/Icon", At(Pin::kCentre, 0, 250, 84, 84), kCreate)
                       .With(IconPaint(p.icon, c::kAccent)));
    // The lambda captures p by reference, which is fine because it runs at once, within this pass
    // of the loop.
    rows.push_back(Row(part + "/Title", At(Pin::kCentre, 0, 165, 900, 80), kCreate).Say([&] {
      Words w = Caption(p.title, 60);
      return w;
    }()));
    AddButton(rows, part + "/Start", At(Pin::kCentre, 0, -250, 380, 112), c::kGreen, 34,
              Face::kIconBeforeLabel, Icon::kPlay, "START", 48);
    // Fits just above the start button: that button's top is at -250 + 56 = -194, and this line's
    // lower edge is at -167 - 22 = -189.
    rows.push_back(Row(part + "/BestTime", At(Pin::kCentre, 0, -167, 600, 44))
                       .Say(Caption(nullptr, 32, c::kGold)));
  }
  rows.push_back(Row(screen + "/Grid", At(Pin::kCentre, 0, 50, 860, 130))
                     .Say(Body("Drive through every checkpoint before the clock runs out.", 38)));
  rows.push_back(Row(screen + "/GridW", At(Pin::kCentre, 0, -70, 860, 90))
                     .With(Fill(c::kPanelLight, 45))
                     .Say(Caption("20 s on the clock    +5 s each checkpoint", 32, c::kGold)));
  // The race arena's choice of two runs. The buttons stand at x -200 and 200, 360 wide with 40
  // between them, and each best time shares the x of the button it belongs to.
  rows.push_back(Row(screen + "/GridW2", Inset(0)));
  rows.push_back(Row(screen + "/GridW2/Title", At(Pin::kCentre, 0, 165, 900, 80), kCreate)
                     .Say(Caption("RACE ARENA", 60)));
  AddButton(rows, screen + "/GridW2/Start", At(Pin::kCentre, -200, -250, 360, 112), c::kGreen, 34,
            Face::kIconBeforeLabel, Icon::kClock, "COUNTDOWN", 36);
  AddButton(rows, screen + "/GridW2/StartCountUp", At(Pin::kCentre, 200, -250, 360, 112), c::kBlue,
            34, Face::kIconBeforeLabel, Icon::kFlag, "TIME TRIAL", 36);
  rows.push_back(Row(screen + "/GridW2/BestTime", At(Pin::kCentre, -200, -167, 360, 44))
                     .Say(Caption(nullptr, 30, c::kGold)));
  rows.push_back(Row(screen + "/GridW2/BestTimeTrial", At(Pin::kCentre, 200, -167, 360, 44))
                     .Say(Caption(nullptr, 30, c::kGold)));

  struct End {
    const char* name;
    Icon icon;
    const char* title;
    host::Colour colour;
    const char* line;
  };
  // The names must match the paths used after the loop, which add the run time and the new-best
  // mark under Complete.
  const End ends[2] = {
      {"Complete", Icon::kTrophy, "MISSION COMPLETE", c::kGold,
       "+5000 coins for the last checkpoint"},
      {"GameOver", Icon::kClock, "TIME'S UP", c::kRed, "Press start to try again"}};
  for (const End& e : ends) {
    std::string panel = screen + "/" + e.name;
    rows.push_back(Row(panel, At(Pin::kCentre, 0, -20, 1040, 330)));
    rows.push_back(Row(panel + "/Title", At(Pin::kTop, 0, 0, 960, 84), kCreate).Say([&] {
      Words w = Caption(e.title, 64, e.colour);
      w.shadow = true;
      return w;
    }()));
    rows.push_back(Row(panel + "/Line", At(Pin::kTop, 0, -88, 960, 50), kCreate)
                       .Say(Body(e.line, 32, c::kDim)));
    // With the panel 330 tall, y -80 puts the buttons' tops 165 + 80 - 60 = 185 below the panel's
    // top. That clears the run time on the Complete panel, which ends at 136 + 44 = 180.
    AddMapButtons(rows, panel, -80);
  }
  // The completed run's time and best, and NEW BEST beside them when it was beaten.
  rows.push_back(Row(screen + "/Complete/RunTime", At(Pin::kTop, 0, -136, 960, 44))
                     .Say(Caption(nullptr, 32)));
  rows.push_back(Row(screen + "/Complete/NewBest", At(Pin::kTopRight, -24, -132, 230, 52)).Say([] {
    Words w = Caption(nullptr, 34, c::kGreen);
    w.shadow = true;
    return w;
  }()));
  // The world's map panel, where it has one.
  rows.push_back(
      Row("Canvas/MapPanel", At(Pin::kCentre, 0, 0, 1000, 420)).With(Fill(c::kPanelSolid, 40)));
  rows.push_back(Row("Canvas/MapPanel/Title", At(Pin::kTop, 0, -24, 900, 70), kCreate)
                     .Say(Caption("WHERE TO?", 48)));
  // The buttons sit higher than on the result panels because Restart takes the bottom: it reaches
  // 110 above the panel's lower edge, and the buttons begin at 210 + 20 - 60 = 170.
  AddMapButtons(rows, "Canvas/MapPanel", 20);
  AddButton(rows, "Canvas/MapPanel/Restart", At(Pin::kBottom, 0, 26, 320, 84), c::kAccent, 28,
            Face::kIconBeforeLabel, Icon::kRestart, "RESTART", 34);
  // The shade dims the game behind the map; the map toggle beneath it still closes the map.
  rows.push_back(Row("Canvas/MapShade", Inset(0)).With([] {
    Paint p = Fill(c::kShade);
    p.catchesHits = false;
    return p;
  }()));

  // While the start-up turn runs: the word at the bottom, over a soft shade.
  rows.push_back(Row("Canvas/StartScreen", Inset(0)));
  rows.push_back(
      Row("Canvas/StartScreen/Shade", At(Pin::kBottomEdge, 0, 0, 0, 300), kCreate | kBehind)
          .With(PictureOf(pictures::Shade(true))));
  rows.push_back(Row("Canvas/StartScreen/Title", At(Pin::kBottom, 0, 110, 1000, 90)).Say([] {
    Words w = Caption("GET READY ...", 64);
    w.shadow = true;
    return w;
  }()));

  // The mission's clock and counter at the top of the driving screen.
  rows.push_back(
      Row("Canvas/CountDown", At(Pin::kTop, 0, -40, 620, 100)).With(Fill(c::kPanel, 50)));
  rows.push_back(Row("Canvas/CountDown/TimerText", At(Pin::kRight, -30, 0, 520, 100))
                     .Say(Value(48, host::TextAlign::kCentre, 0)));
  rows.push_back(Row("Canvas/CountDown/Clock", At(Pin::kLeft, 24, 0, 60, 60), kCreate)
                     .With(IconPaint(Icon::kClock, c::kAccent)));
  rows.push_back(Row("Canvas/Counter", At(Pin::kTop, 0, -156, 320, 84)).With(Fill(c::kPanel, 42)));
  rows.push_back(
      Row("Canvas/Counter/CounterText", Inset(0)).Say(Value(44, host::TextAlign::kCentre, 0)));
  rows.push_back(Row("Canvas/Counter/Gate", At(Pin::kLeft, 22, 0, 52, 52), kCreate)
                     .With(IconPaint(Icon::kGate)));
  return rows;
}

}  // namespace

// Does nothing in a scene without a canvas. The rows are made on the first call and reused for
// later ones.
void LayOutDrivingScreen(host::Engine& engine) {
  host::SceneObject* canvas = engine.FindByPath("Canvas");
  if (canvas == nullptr) return;
  MakeCanvas(*canvas);
  static const std::vector<Row> rows = DrivingRows();
  Apply(engine, rows);
  // Until the car moves the needle rests at 0 km/h.
  if (host::SceneObject* needle = engine.FindByPath("Canvas/Speedometer/Needle"))
    if (needle->localRotation().z == 0) needle->SetLocalEulerAngles({0, 0, Speedometer::minAngle});
  EnsureEventSystem(engine);
}

void LayOutMissionScreen(host::Engine& engine) {
  host::SceneObject* canvas = engine.FindByPath("Canvas");
  if (canvas == nullptr) return;
  MakeCanvas(*canvas);
  static const std::vector<Row> rows = MissionRows();
  Apply(engine, rows);
  EnsureEventSystem(engine);
}

// Without a canvas all three steps are skipped. With one, MakeCanvas and EnsureEventSystem run
// once in each of the first two calls, so they meet objects they have already prepared. The pause
// front end's own PauseButton row gives the same box as Canvas/PauseButton in DrivingRows; move
// the two together.
void LayOutOpenWorldScreens(host::Engine& engine) {
  LayOutDrivingScreen(engine);
  LayOutMissionScreen(engine);
  if (host::SceneObject* canvas = engine.FindByPath("Canvas")) ApplyPlayFrontEnd(engine, *canvas);
}

}  // namespace content::layout
