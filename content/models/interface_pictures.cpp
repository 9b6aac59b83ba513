/*
 * Paints the interface's icons, dials, needle, coin, shades and car silhouettes in code. Each
 * public picture function passes a name and a painting function to Cached, which paints on the
 * first request and afterwards returns the same stored picture. Coordinates are pixels with y
 * growing downwards, while angles run counter-clockwise from the right. The dials take their sweep
 * from the gauge classes' own limits, and the silhouettes take their measurements from the same
 * CarShape that the 3D models use.
 */
#include "content/models/interface_pictures.h"

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "content/models/dials.h"
#include "dragrace/nitrometer.h"
#include "dragrace/speedometer.h"
#include "dragrace/tachometer.h"
#include "host/render/picture_painter.h"

namespace content::pictures {
namespace {

using host::Colour;
using host::PicturePainter;
using host::Point2;

// The coordinates in Paint and Coin are written for this size and do not scale with it.
constexpr int kIcon = 128;  // icons are painted on a 128-pixel square
const Colour kWhite = Colour::White();
constexpr float kPi = 3.14159265358979f;

// A solid arrow head pointing right, centred on the icon.
void ArrowHead(PicturePainter& p, bool right) {
  // The sign mirrors the shape about the middle. Pointing right, the tip is at x 98 and the back
  // corners at 38; the fourth point, at 52, cuts the notch in the back.
  float s = right ? 1.0f : -1.0f, c = 64;
  p.Polygon({{c - s * 26, 22}, {c + s * 34, 64}, {c - s * 26, 106}, {c - s * 12, 64}}, kWhite);
}

void Chevron(PicturePainter& p, bool up) {
  // Since y grows downwards, a negative sign lifts the tip: for up, the ends are at y 82 and the
  // tip at 44.
  float s = up ? -1.0f : 1.0f;
  p.Line(26, 64 - s * 18, 64, 64 + s * 20, 18, kWhite);
  p.Line(64, 64 + s * 20, 102, 64 - s * 18, 18, kWhite);
}

void Pedal(PicturePainter& p, float width) {
  // The width is what tells the two pedals apart: 54 gives a pedal from x 37 to 91, and 92 gives
  // one from 18 to 110.
  float l = 64 - width * 0.5f, r = 64 + width * 0.5f;
  p.RoundedBox(l, 10, r, 118, 16, kWhite);
  // Five ribs, at y 30, 48, 66, 84 and 102; the last ends at 109, inside the pedal's lower edge at
  // 118.
  for (float y = 30; y < 110; y += 18)
    p.RoundedBox(l + 10, y, r - 10, y + 7, 3.5f, Colour{0, 0, 0, 0.45f});
}

// Later shapes cover earlier ones, so the order within a case matters. An icon without a case here
// would get an empty picture.
void Paint(Icon icon, PicturePainter& p) {
  // Not a real opening but an opaque dark colour, painted over the white to look like one.
  const Colour hole{0.1f, 0.1f, 0.12f, 1};
  switch (icon) {
    case Icon::kArrowLeft:
      ArrowHead(p, false);
      break;
    case Icon::kArrowRight:
      ArrowHead(p, true);
      break;
    case Icon::kChevronUp:
      Chevron(p, true);
      break;
    case Icon::kChevronDown:
      Chevron(p, false);
      break;
    case Icon::kBack:
      p.Line(30, 64, 100, 64, 16, kWhite);
      p.Line(30, 64, 60, 34, 16, kWhite);
      p.Line(30, 64, 60, 94, 16, kWhite);
      break;
    case Icon::kGasPedal:
      Pedal(p, 54);
      break;
    case Icon::kBrakePedal:
      Pedal(p, 92);
      break;
    case Icon::kHandBrake:
      p.Ring(64, 64, 44, 12, kWhite);
      // The brackets beside the ring each span 100 degrees, centred on the left (180) and the
      // right (0).
      p.Arc(64, 64, 56, 8, 130, 230, kWhite);
      p.Arc(64, 64, 56, 8, -50, 50, kWhite);
      // The letter P: a stem, a half ring and two short bars. The half ring is centred at y 54
      // with radius 12, so its ends are at 42 and 66, where the bars join it to the stem.
      p.Line(54, 42, 54, 88, 11, kWhite);
      p.Arc(62, 54, 12, 10, -90, 90, kWhite);
      p.Line(54, 42, 62, 42, 10, kWhite);
      p.Line(54, 66, 62, 66, 10, kWhite);
      break;
    case Icon::kPause:
      p.RoundedBox(36, 26, 56, 102, 6, kWhite);
      p.RoundedBox(72, 26, 92, 102, 6, kWhite);
      break;
    case Icon::kNitro:
      // A flame over a bottle.
      p.Polygon({{64, 6}, {84, 36}, {80, 52}, {64, 44}, {48, 52}, {44, 36}}, kWhite);
      p.RoundedBox(50, 50, 78, 60, 3, kWhite);
      p.RoundedBox(40, 58, 88, 122, 16, kWhite);
      p.RoundedBox(48, 76, 80, 86, 3, Colour{0, 0, 0, 0.4f});
      break;
    case Icon::kPlay:
      p.Polygon({{40, 24}, {104, 64}, {40, 104}}, kWhite);
      break;
    case Icon::kLock:
      // The shackle's half circle ends at x 40 and 88. The short legs carry it down to y 62, 2
      // pixels into the lock's body, so no gap shows.
      p.Arc(64, 56, 24, 12, 0, 180, kWhite);
      p.Line(40, 56, 40, 62, 12, kWhite);
      p.Line(88, 56, 88, 62, 12, kWhite);
      p.RoundedBox(28, 60, 100, 116, 10, kWhite);
      p.Circle(64, 84, 8, hole);
      p.Line(64, 84, 64, 100, 6, hole);
      break;
    case Icon::kTyre:
      p.Ring(64, 64, 42, 22, kWhite);
      p.Ring(64, 64, 18, 6, kWhite);
      for (int k = 0; k < 5; ++k) {
        float a = static_cast<float>(k) * 2 * kPi / 5;
        p.Line(64, 64, 64 + 28 * std::cos(a), 64 + 28 * std::sin(a), 6, kWhite);
      }
      break;
    case Icon::kPaint:
      p.RoundedBox(20, 20, 84, 56, 8, kWhite);
      // The handle is a chain of strokes, each starting where the last one ended, from the
      // roller's end round to the grip.
      p.Line(84, 38, 100, 38, 8, kWhite);
      p.Line(100, 38, 100, 66, 8, kWhite);
      p.Line(100, 66, 64, 66, 8, kWhite);
      p.RoundedBox(56, 64, 72, 112, 5, kWhite);
      break;
    case Icon::kSuspension:
      // Five slanted strokes, 16 apart and each falling 8, read as a coil. The last ends at y 102,
      // just above the lower plate.
      for (int k = 0; k < 5; ++k) {
        float y = 30 + 16 * static_cast<float>(k);
        p.Line(38, y, 90, y + 8, 9, kWhite);
      }
      p.RoundedBox(26, 14, 102, 26, 5, kWhite);
      p.RoundedBox(26, 104, 102, 116, 5, kWhite);
      break;
    case Icon::kFlag:
      p.Line(28, 16, 28, 116, 9, kWhite);
      // A board of 14-pixel squares, five across and four down. Only those with an even row and
      // column sum are painted, ten of the twenty; the others stay bare.
      for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 5; ++col)
          if ((row + col) % 2 == 0)
            p.RoundedBox(32 + 14 * static_cast<float>(col), 18 + 14 * static_cast<float>(row),
                         46 + 14 * static_cast<float>(col), 32 + 14 * static_cast<float>(row), 1,
                         kWhite);
      break;
    case Icon::kTraffic:
      p.RoundedBox(40, 8, 88, 120, 14, kWhite);
      for (float y : {32.0f, 64.0f, 96.0f}) p.Circle(64, y, 11, hole);
      break;
    case Icon::kClock:
      p.Ring(64, 68, 44, 12, kWhite);
      p.Line(64, 68, 64, 42, 9, kWhite);
      p.Line(64, 68, 82, 78, 9, kWhite);
      p.RoundedBox(52, 6, 76, 18, 4, kWhite);
      break;
    case Icon::kGate:
      p.Line(26, 110, 26, 22, 12, kWhite);
      p.Line(102, 110, 102, 22, 12, kWhite);
      p.RoundedBox(20, 18, 108, 40, 8, kWhite);
      p.Polygon({{64, 52}, {84, 84}, {44, 84}}, kWhite);
      break;
    case Icon::kTrophy:
      p.RoundedBox(34, 12, 94, 64, 26, kWhite);
      // The second box squares off the upper corners of the first, leaving only the lower ones
      // round, like a cup.
      p.RoundedBox(34, 12, 94, 36, 4, kWhite);
      p.Ring(34, 36, 14, 8, kWhite);
      p.Ring(94, 36, 14, 8, kWhite);
      p.RoundedBox(56, 62, 72, 92, 3, kWhite);
      p.RoundedBox(38, 92, 90, 112, 6, kWhite);
      break;
    case Icon::kRestart:
      // The arc leaves a gap of 80 degrees on the right. Its end at 60 degrees is near (84, 29),
      // and the arrow head is placed over that point.
      p.Arc(64, 64, 40, 14, 60, 340, kWhite);
      p.Polygon({{84, 14}, {108, 40}, {74, 48}}, kWhite);
      break;
    case Icon::kCamera:
      p.RoundedBox(14, 36, 114, 104, 14, kWhite);
      p.RoundedBox(40, 24, 76, 40, 5, kWhite);
      // The white disc on top of the dark one leaves a dark ring as the lens.
      p.Circle(64, 70, 22, hole);
      p.Circle(64, 70, 13, kWhite);
      break;
    case Icon::kMap:
      p.Polygon(
          {{14, 30}, {48, 16}, {80, 30}, {114, 16}, {114, 100}, {80, 114}, {48, 100}, {14, 114}},
          kWhite);
      // The creases are at x 48 and 80, where the outline folds.
      p.Line(48, 22, 48, 98, 5, hole);
      p.Line(80, 34, 80, 108, 5, hole);
      break;
    case Icon::kWaterfront:
      for (int k = 0; k < 3; ++k) {
        float y = 44 + 24 * static_cast<float>(k);
        // Neighbouring arcs are 36 apart, twice their radius, so each row reads as one line of
        // waves.
        for (int w = 0; w < 3; ++w)
          p.Arc(28 + 36 * static_cast<float>(w), y, 18, 9, 20, 160, kWhite);
      }
      break;
    case Icon::kMountain:
      p.Polygon({{6, 112}, {50, 30}, {94, 112}}, kWhite);
      p.Polygon({{56, 112}, {88, 52}, {122, 112}}, Colour{1, 1, 1, 0.8f});
      // The cap has to come after both peaks to show on the taller one.
      p.Polygon({{50, 30}, {62, 52}, {50, 46}, {38, 52}}, hole);
      break;
    case Icon::kCity:
      p.RoundedBox(12, 50, 42, 116, 3, kWhite);
      p.RoundedBox(48, 14, 80, 116, 3, kWhite);
      p.RoundedBox(86, 40, 116, 116, 3, kWhite);
      // Six windows, on the middle tower only; the last runs from y 106 to 114, just inside the
      // tower's foot.
      for (float y = 26; y < 108; y += 16) p.RoundedBox(56, y, 72, y + 8, 1, hole);
      break;
    case Icon::kAirport:
      p.Line(64, 12, 64, 116, 16, kWhite);
      p.Polygon({{64, 42}, {120, 74}, {120, 84}, {64, 68}, {8, 84}, {8, 74}}, kWhite);
      p.Polygon({{64, 96}, {88, 112}, {88, 118}, {64, 112}, {40, 118}, {40, 112}}, kWhite);
      break;
    case Icon::kRaceArena:
      p.Ring(64, 64, 42, 16, kWhite);
      p.RoundedBox(58, 16, 70, 36, 2, hole);
      break;
    case Icon::kGear:
      // Eight teeth, 45 degrees apart, start at radius 30. The disc of radius 38 painted next
      // covers their inner ends, and the dark hub goes on last.
      for (int k = 0; k < 8; ++k) {
        float a = static_cast<float>(k) * kPi / 4;
        p.Line(64 + 30 * std::cos(a), 64 + 30 * std::sin(a), 64 + 52 * std::cos(a),
               64 + 52 * std::sin(a), 20, kWhite);
      }
      p.Circle(64, 64, 38, kWhite);
      p.Circle(64, 64, 16, hole);
      break;
    case Icon::kClose:
      p.Line(30, 30, 98, 98, 18, kWhite);
      p.Line(98, 30, 30, 98, 18, kWhite);
      break;
    case Icon::kVideo:
      p.RoundedBox(10, 26, 118, 102, 16, kWhite);
      p.Polygon({{52, 44}, {86, 64}, {52, 84}}, hole);
      break;
    case Icon::kPicture:
      p.RoundedBox(10, 20, 118, 108, 10, kWhite);
      p.RoundedBox(20, 30, 108, 98, 4, hole);
      p.Polygon({{24, 94}, {54, 54}, {76, 80}, {88, 66}, {104, 94}}, kWhite);
      p.Circle(88, 44, 9, kWhite);
      break;
  }
}

// The name alone decides what is returned: a second picture under a name already used would never
// be painted. Entries are not removed, and a map does not move its elements, so the references
// stay good as more pictures are added.
const host::Picture& Cached(const std::string& name, const std::function<host::Picture()>& make) {
  static std::map<std::string, host::Picture> made;
  auto it = made.find(name);
  // Painting happens only after the search has failed; passing make() straight to emplace would
  // paint on every call.
  if (it == made.end()) it = made.emplace(name, make()).first;
  return it->second;
}

// The dial's angle for a needle turn: 0 up, counter-clockwise positive, so a direction of
// 90 + turn degrees from the right.
Point2 OnDial(float cx, float cy, float radius, float turn) {
  float a = (90 + turn) * kPi / 180;
  // The sine is subtracted because y grows downwards. A turn of 0 gives the point straight above
  // the centre, and a turn of 90 the point straight to its left.
  return {cx + radius * std::cos(a), cy - radius * std::sin(a)};
}

// Paints from the back forwards: rim, face, red band, scale line, marks and hub. Numbers are not
// painted here, and the needle is a picture of its own.
host::Picture PaintDial(const char* name, const DialMarks& marks) {
  const int size = 512;
  const float c = size * 0.5f;
  PicturePainter p(size, size);
  p.Circle(c, c, 252, Colour::Bytes(40, 44, 54));
  p.Circle(c, c, 240, Colour::Bytes(14, 16, 22, 245));
  p.Ring(c, c, 236, 6, Colour::Bytes(90, 96, 110));
  const float from = marks.from, to = marks.to;
  auto turn_at = [&](float t) { return from + (to - from) * t; };
  // A red range that is empty or reversed means no red band, and the test on the marks below
  // agrees.
  if (marks.redTo > marks.redFrom)
    p.Arc(c, c, 206, 20, 90 + turn_at(marks.redFrom), 90 + turn_at(marks.redTo),
          Colour::Bytes(226, 48, 40));
  p.Arc(c, c, 220, 4, 90 + from, 90 + to, Colour::Bytes(120, 128, 140));
  // Both counts must be at least 1, as they are used as divisors. The speed dial has 12 * 2 = 24
  // steps and so 25 marks, because both ends get one.
  int steps = marks.majorSteps * marks.minorPerMajor;
  for (int i = 0; i <= steps; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(steps);
    bool major = i % marks.minorPerMajor == 0;
    // The small margin keeps a mark red when it lies right on the band's edge and rounding puts it
    // just outside. The speed dial's mark 20 of 24 is such a case, as its band starts at 10/12.
    bool red =
        t >= marks.redFrom - 1e-4f && t <= marks.redTo + 1e-4f && marks.redTo > marks.redFrom;
    // All marks start at radius 218; numbered ones reach in to 180 and the others to 198.
    Point2 outer = OnDial(c, c, 218, turn_at(t)),
           inner = OnDial(c, c, major ? 180 : 198, turn_at(t));
    p.Line(outer.x, outer.y, inner.x, inner.y, major ? 9.0f : 4.0f,
           red ? Colour::Bytes(255, 96, 84) : Colour::White());
  }
  p.Circle(c, c, 30, Colour::Bytes(60, 64, 74));
  return p.Finish(name);
}

}  // namespace

DialMarks SpeedDialMarks() {
  // Twelve steps over 240 km/h put a numbered mark every 20 and a small one every 10. The red part
  // starts at 200.
  return {Speedometer::minAngle, Speedometer::maxAngle, 12, 2, 10.0f / 12.0f, 1};
}
// Eight steps of four put a small mark every 250 turns. The red part starts at 6400, between two
// marks, so the first red mark is the one at 6500.
DialMarks RevDialMarks() { return {Tachometer::minAngle, Tachometer::maxAngle, 8, 4, 0.8f, 1}; }
// The nitro needle stands at its maximum angle when the tank is empty.
DialMarks NitroDialMarks() { return {Nitrometer::maxAngle, Nitrometer::minAngle, 4, 2, 0, 0.25f}; }

const host::Picture& IconPicture(Icon icon) {
  // The icon's number is in the name, so each icon has its own entry.
  return Cached("icon " + std::to_string(static_cast<int>(icon)), [icon] {
    PicturePainter p(kIcon, kIcon);
    Paint(icon, p);
    return p.Finish("icon " + std::to_string(static_cast<int>(icon)));
  });
}

const host::Picture& Coin() {
  return Cached("coin", [] {
    PicturePainter p(kIcon, kIcon);
    p.Circle(64, 64, 60, Colour::Bytes(196, 130, 18));
    // The face is smaller than the darker disc and 2 pixels higher, so the edge shows 6 pixels
    // thick below and 2 above, as if the coin had depth.
    p.Circle(64, 62, 56, Colour::Bytes(255, 200, 40));
    p.Ring(64, 62, 42, 6, Colour::Bytes(222, 156, 24));
    p.Polygon({{64, 34},
               {72, 54},
               {93, 55},
               {76, 68},
               {82, 89},
               {64, 77},
               {46, 89},
               {52, 68},
               {35, 55},
               {56, 54}},
              Colour::Bytes(255, 236, 140));
    return p.Finish("coin");
  });
}

const host::Picture& Shade(bool dark_at_bottom) {
  // The two directions need different names here, or whichever was asked for first would be
  // returned for both.
  return Cached(dark_at_bottom ? "shade down" : "shade up", [dark_at_bottom] {
    PicturePainter p(4, 64);
    for (int y = 0; y < 64; ++y) {
      // t runs from 0 at the clear end to 1 at the dark end. Squaring it keeps the clear half
      // light: halfway down the alpha is only about 0.18, against 0.7 at the end.
      float t = static_cast<float>(dark_at_bottom ? y : 63 - y) / 63.0f;
      // The shape function gives -1, inside, for every point, so the bounds alone limit the fill
      // to this one row.
      p.Fill([](float, float) { return -1.0f; }, Colour{0, 0, 0, 0.7f * t * t}, 0,
             static_cast<float>(y), 4, static_cast<float>(y) + 1);
    }
    return p.Finish("shade");
  });
}

const host::Picture& SpeedDial() {
  return Cached("speed dial", [] { return PaintDial("speed dial", SpeedDialMarks()); });
}
const host::Picture& RevDial() {
  return Cached("rev dial", [] { return PaintDial("rev dial", RevDialMarks()); });
}
const host::Picture& NitroDial() {
  return Cached("nitro dial", [] { return PaintDial("nitro dial", NitroDialMarks()); });
}

const host::Picture& Needle() {
  return Cached("needle", [] {
    // A strip an eighth as wide as it is tall: turned, it stays inside its dial.
    PicturePainter p(64, 512);
    // The needle turns about (32, 256), the middle of the strip. Its tip is 212 pixels above that,
    // so at the dial's scale it reaches in among the marks, which end at 218; the short tail
    // reaches 44 below.
    p.Polygon({{26, 256}, {30, 44}, {34, 44}, {38, 256}, {32, 300}}, Colour::Bytes(255, 64, 40));
    p.Circle(32, 256, 26, Colour::Bytes(30, 32, 38));
    p.Ring(32, 256, 22, 6, Colour::Bytes(200, 204, 212));
    return p.Finish("needle");
  });
}

const host::Picture& Silhouette(const CarShape& shape) {
  // The bed is part of the name because two shapes may share a name. Measurements and colours are
  // not, so the first shape painted under a name decides its picture. Capturing the shape by
  // reference is enough, as the painting is done before Cached returns.
  return Cached(std::string("silhouette ") + shape.name + (shape.truckBed ? " bed" : ""), [&shape] {
    const int w = 512, h = 200;
    PicturePainter p(w, h);
    // Units to pixels: the car's length spans most of the width, wheels on the bottom line.
    float scale = 440.0f / shape.length, ground = 186, x0 = (w - shape.length * scale) * 0.5f;
    Colour paint = shape.paint, dark = Colour::Bytes(24, 26, 30),
           glass = Colour::Bytes(150, 200, 230);
    float body_bottom = ground - shape.clearance * scale,
          body_top = body_bottom - shape.bodyHeight * scale;
    p.RoundedBox(x0, body_top, x0 + shape.length * scale, body_bottom, 16, paint);
    // The car faces right, as +z becomes +x, so a negative cabinShift moves the cabin left,
    // towards the tail.
    float cabin_mid = x0 + (shape.length * 0.5f + shape.cabinShift) * scale;
    float half = shape.cabinLength * 0.5f * scale, top = body_top - shape.cabinHeight * scale;
    // The slopes are fixed shares of half the cabin and do not use the shape's rakes. With a half
    // of 102 pixels and 0.45, the roof is pulled in 46 at the rear and, at 0.6 of that, 28 at the
    // front.
    float slope = shape.truckBed ? 0.15f : 0.45f;
    // The lower edge goes 2 pixels into the body so that no line shows between them.
    p.Polygon({{cabin_mid - half, body_top + 2},
               {cabin_mid - half * (1 - slope), top},
               {cabin_mid + half * (1 - slope * 0.6f), top},
               {cabin_mid + half, body_top + 2}},
              paint);
    float inset = 10;
    // The same outline drawn inwards, which leaves the paint showing around the glass as roof and
    // pillars.
    p.Polygon({{cabin_mid - half + inset * 1.6f, body_top - 2},
               {cabin_mid - half * (1 - slope) + inset * 0.6f, top + inset},
               {cabin_mid + half * (1 - slope * 0.6f) - inset * 0.6f, top + inset},
               {cabin_mid + half - inset * 1.6f, body_top - 2}},
              glass);
    if (shape.spoiler) {
      p.RoundedBox(x0 + 4, body_top - 22, x0 + 46, body_top - 12, 4, dark);
      p.Line(x0 + 24, body_top - 14, x0 + 24, body_top, 6, dark);
    }
    float r = shape.wheelRadius * scale;
    float rear = x0 + (shape.length * 0.5f - shape.wheelBase * 0.5f) * scale;
    float front = x0 + (shape.length * 0.5f + shape.wheelBase * 0.5f) * scale;
    // Each wheel's centre is one radius above the ground line, so wheels of any size stand on it.
    for (float x : {rear, front}) {
      p.Circle(x, ground - r, r + 5, Colour{0, 0, 0, 0});
      p.Circle(x, ground - r, r, dark);
      p.Circle(x, ground - r, r * 0.55f, Colour::Bytes(170, 174, 182));
    }
    return p.Finish(std::string("silhouette ") + shape.name);
  });
}

}  // namespace content::pictures
