#include <cmath>
#include <string>
#include <vector>

#include "content/layout/front_end_rows.h"
#include "content/layout/interface_look.h"
#include "content/layout/screens.h"
#include "content/models/dials.h"

namespace content::layout {
namespace {

using pictures::Icon;
namespace c = colours;

constexpr float kPi = 3.14159265358979f;

// A gauge: its dial, the needle the scene's script turns, and the numbers round the dial.
struct Gauge {
  const char* dial;    // the layout's own element
  const char* needle;  // the scene's needle
  Pin pin;             // the screen corner it keeps to
  float x, y, size;    // the dial's centre from that corner, and its size
  const host::Picture& (*picture)();
  pictures::DialMarks (*marks)();
  std::vector<std::string> numbers;  // one for each numbered mark, from the scale's start
  const char* unit;
  float rest;  // where the needle stands before the race, as a fraction of the scale
};

const std::vector<Gauge>& Gauges() {
  static const std::vector<Gauge> gauges = {
      // The rev and speed gauges in the bottom corners inside the gear buttons, the nitro
      // gauge top left: the middle of the screen is the car's.
      {"RevGauge",
       "TachometerArrow",
       Pin::kBottomLeft,
       460,
       210,
       340,
       &pictures::RevDial,
       &pictures::RevDialMarks,
       {"0", "1", "2", "3", "4", "5", "6", "7", "8"},
       "x1000 RPM",
       0},
      {"SpeedGauge",
       "SpeedometerArrow",
       Pin::kBottomRight,
       -460,
       210,
       340,
       &pictures::SpeedDial,
       &pictures::SpeedDialMarks,
       {"0", "40", "80", "120", "160", "200", "240"},
       "KM/H",
       0},
      {"NitroGauge",
       "NitroArrow",
       Pin::kTopLeft,
       160,
       -160,
       220,
       &pictures::NitroDial,
       &pictures::NitroDialMarks,
       {"E", "", "", "", "F"},
       "NITRO",
       1},  // a full tank
  };
  return gauges;
}

void AddGauge(std::vector<Row>& rows, const Gauge& g) {
  const std::string dial = std::string("Canvas/") + g.dial;
  rows.push_back(
      Row(dial, At(g.pin, g.x, g.y, g.size, g.size), kCreate | kBehind | kTurnsAboutCentre)
          .With(PictureOf(g.picture())));
  pictures::DialMarks m = g.marks();
  const float radius = g.size * 0.29f, text = g.size * 0.075f;
  for (size_t i = 0; i < g.numbers.size(); ++i) {
    if (g.numbers[i].empty()) continue;
    float t = static_cast<float>(i) / static_cast<float>(g.numbers.size() - 1);
    float turn = m.from + (m.to - m.from) * t;
    float a = (90 + turn) * kPi / 180;
    rows.push_back(
        Row(dial + "/Mark " + g.numbers[i],
            At(Pin::kCentre, radius * std::cos(a), radius * std::sin(a), text * 3, text * 1.5f),
            kCreate)
            .Say(Caption(g.numbers[i].c_str(), text)));
  }
  rows.push_back(Row(dial + "/Unit",
                     At(Pin::kCentre, 0, g.size * 0.15f, g.size * 0.6f, g.size * 0.08f), kCreate)
                     .Say(Caption(g.unit, g.size * 0.05f, c::kDim)));
  rows.push_back(Row(std::string("Canvas/") + g.needle,
                     At(g.pin, g.x, g.y, g.size * 0.92f / 8, g.size * 0.92f),
                     kTurnsAboutCentre)
                     .With(PictureOf(pictures::Needle())));
}

std::vector<Row> RaceRows() {
  std::vector<Row> rows;
  const std::vector<Gauge>& gauges = Gauges();
  // Made behind the rest in reverse, so the rev gauge ends up first.
  for (auto it = gauges.rbegin(); it != gauges.rend(); ++it) AddGauge(rows, *it);

  // The gear in the rev gauge's lower half.
  const Gauge& rev = gauges.front();
  const float k = rev.size / 440;
  rows.push_back(Row("Canvas/GearText",
                     At(Pin::kBottomLeft, rev.x - 60 * k, rev.y - 158 * k, 120 * k, 96 * k))
                     .With(Fill(c::kPanelLight, 18))
                     .Say([&] {
                       Words w = Caption(nullptr, 76 * k, c::kAccent);
                       return w;
                     }()));
  rows.push_back(Row("Canvas/GearCaption",
                     At(Pin::kBottomLeft, rev.x - 70 * k, rev.y - 60 * k, 140 * k, 30 * k),
                     kCreate)
                     .Say(Caption("GEAR", 24 * k, c::kDim)));

  rows.push_back(Row("Canvas/CountdownText", At(Pin::kTop, 0, -40, 500, 330)).Say([] {
    Words w = Caption(nullptr, 260, c::kGold);
    w.shadow = true;
    return w;
  }()));

  AddButton(rows, std::string("Canvas/") + kGearDownButtonPath,
            At(Pin::kBottomLeft, 50, 60, 210, 210), c::kKnob, 105, Face::kIconOverLabel,
            Icon::kChevronDown, "GEAR DOWN", 24);
  AddButton(rows, std::string("Canvas/") + kGearUpButtonPath,
            At(Pin::kBottomRight, -50, 60, 210, 210), c::kKnob, 105, Face::kIconOverLabel,
            Icon::kChevronUp, "GEAR UP", 26);
  AddButton(rows, std::string("Canvas/") + kNitroButtonPath,
            At(Pin::kBottomRight, -50, 300, 210, 210), c::kBlue, 105, Face::kIconOverLabel,
            Icon::kNitro, "NITRO", 28);

  const std::string panel = std::string("Canvas/") + kGameOverPanelPath;
  rows.push_back(Row(panel, At(Pin::kCentre, 0, 40, 780, 600)).With(Fill(c::kPanelSolid, 44)));
  rows.push_back(Row(panel + "/Icon", At(Pin::kTop, 0, -40, 96, 96), kCreate)
                     .With(IconPaint(Icon::kFlag, c::kGold)));
  rows.push_back(
      Row(std::string("Canvas/") + kResultTextPath, At(Pin::kTop, 0, -140, 740, 140)).Say([] {
        Words w = Caption(nullptr, 120, c::kGold);
        w.shadow = true;
        return w;
      }()));
  rows.push_back(Row(panel + "/RunTime", At(Pin::kTop, 0, -290, 740, 56)).Say(Caption(nullptr, 38)));
  rows.push_back(Row(panel + "/NewBest", At(Pin::kTop, 0, -350, 740, 64)).Say([] {
    Words w = Caption(nullptr, 48, c::kGreen);
    w.shadow = true;
    return w;
  }()));
  AddButton(rows, std::string("Canvas/") + kRestartButtonPath, At(Pin::kBottom, 0, 50, 400, 112),
            c::kAccent, 34, Face::kIconBeforeLabel, Icon::kRestart, "RESTART", 44);
  return rows;
}

}  // namespace

void LayOutRaceScreen(host::Engine& engine) {
  host::SceneObject* canvas = engine.FindByPath(kDragCanvasName);
  if (canvas == nullptr) return;
  MakeCanvas(*canvas);
  static const std::vector<Row> rows = RaceRows();
  Apply(engine, rows);
  ApplyPlayFrontEnd(engine, *canvas);
  // Until the race runs the needles rest at the start of their scales.
  for (const Gauge& g : Gauges())
    if (host::SceneObject* needle = canvas->Find(g.needle))
      if (needle->localRotation().z == 0)
        needle->SetLocalEulerAngles(
            {0, 0, g.marks().from + (g.marks().to - g.marks().from) * g.rest});
  EnsureEventSystem(engine);
}

}  // namespace content::layout
