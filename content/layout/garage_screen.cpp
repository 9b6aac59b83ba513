/*
 * Lays out the garage screen by building tables of rows and applying them to the scene. One table
 * covers the canvas, from the edge shades to the shop and the panels; it is built on the first
 * call and reused after that. A shorter table is built for each display car and applied with the
 * car's model as its root. Rows are applied in order, so a parent's row has to come before the
 * rows made on it. Nothing is laid out when the scene has no Canvas.
 */
#include <array>
#include <string>
#include <vector>

#include "content/layout/front_end_rows.h"
#include "content/layout/interface_look.h"
#include "content/layout/screens.h"
#include "content/models/car_model.h"
#include "progress/car_select.h"

namespace content::layout {
namespace {

using pictures::Icon;
namespace c = colours;

// What the garage calls its cars, in garage order.
struct CarTitle {
  const char* name;
  const char* kind;
};
// The index is shared: entry i names the model at place i in LayOutGarageScreen and goes with
// shape i of PlayerCarShapes(), so reordering or adding a car means changing all of them together.
constexpr std::array<CarTitle, 5> kCarTitles = {{{"RED FURY GT", "SPORTS COUPE"},
                                                 {"BLUE STORM", "GRAND TOURER"},
                                                 {"YELLOW HORNET", "HOT HATCH"},
                                                 {"RANGER 4X4", "PICKUP TRUCK"},
                                                 {"ARCTIC RS", "SUPERCAR"}}};

// The panels the menu slides in from the right: a title on each, and what it offers.
struct SlidePanel {
  const char* name;
  const char* title;
  const char* hint;
};
// Each name is the panel's path under Canvas. The panels have no kCreate: where the scene lacks
// one, its row is passed over, and its title and hint are dropped too because they find no parent.
constexpr SlidePanel kSlidePanels[] = {
    {"OptionsPanel", "OPTIONS", "Graphics quality, sound and controls"},
    {"LevelSelectPanel", "SELECT LEVEL", "Where do you want to race?"},
    {"NetworkSinglePanel", "SINGLE PLAYER", "Race the clock on your own"},
    {"NetworkPanel", "MULTIPLAYER", "Race friends in the stadium"},
    {"ModesPanel", "GAME MODES", "Pick how you want to play"},
    {"ModePanel", "ONLINE MODE", "Pick a room to join"},
};

// The customization panels that rise from the bottom left, with their choices.
struct CustomPanel {
  const char* name;
  const char* title;
  Icon icon;
};
constexpr CustomPanel kCustomPanels[] = {{"TirePanel", "TYRES", Icon::kTyre},
                                         {"PaintPanel", "PAINT", Icon::kPaint},
                                         {"SuspensionPanel", "SUSPENSION", Icon::kSuspension}};

// The paint panel's choices in order. GarageRows counts to six by itself, so a shorter list would
// be read past its end.
const host::Colour kSwatches[] = {
    host::Colour::Bytes(206, 32, 36),   host::Colour::Bytes(34, 92, 196),
    host::Colour::Bytes(244, 190, 24),  host::Colour::Bytes(58, 128, 74),
    host::Colour::Bytes(232, 234, 238), host::Colour::Bytes(30, 30, 34)};

std::vector<Row> GarageRows() {
  std::vector<Row> rows;
  // Shadows at the top and bottom edges keep the labels readable over the showroom.
  rows.push_back(Row("Canvas/TopShade", At(Pin::kTopEdge, 0, 0, 0, 240), kCreate | kBehind)
                     .With(PictureOf(pictures::Shade(false))));
  // A kBehind row moves its object to the first place among its siblings when it is applied, so
  // this shade, coming second, ends up before the top one.
  rows.push_back(Row("Canvas/BottomShade", At(Pin::kBottomEdge, 0, 0, 0, 360), kCreate | kBehind)
                     .With(PictureOf(pictures::Shade(true))));
  for (Row& r : rows) r.paint.catchesHits = false;

  // What the menu slides keeps the position the scene and its paths give it.
  AddButton(rows, "Canvas/Back", At(Pin::kTopLeft, 0, 0, 110, 110), c::kKnob, 55, Face::kIconOnly,
            Icon::kBack, nullptr, 30, kKeepPosition);

  rows.push_back(Row("Canvas/CoinText", At(Pin::kTopRight, -50, -48, 400, 100))
                     .With(Fill(c::kPanel, 50))
                     .Say([] {
                       // Null text leaves the words already on the object; the row sets only their
                       // looks.
                       Words w = Caption(nullptr, 46, c::kGold, host::TextAlign::kRight);
                       w.padding = 32;
                       return w;
                     }()));
  rows.push_back(Row("Canvas/CoinText/Coin", At(Pin::kLeft, 20, 0, 68, 68), kCreate)
                     .With(PictureOf(pictures::Coin())));

  AddButton(rows, "Canvas/ArrowLeft", At(Pin::kLeft, 0, 0, 130, 130), c::kKnob, 65, Face::kIconOnly,
            Icon::kArrowLeft, nullptr, 30, kKeepPosition);
  AddButton(rows, "Canvas/ArrowRight", At(Pin::kRight, 0, 0, 130, 130), c::kKnob, 65,
            Face::kIconOnly, Icon::kArrowRight, nullptr, 30, kKeepPosition);

  // The bottom bar, above the banner's strip: the drive button in the middle, the other ways
  // to play either side (the two free modes next to it). It fits a 4:3 tablet's width.
  rows.push_back(Row("Canvas/BottomBar", At(Pin::kBottom, 0, 30, 1640, 150), kKeepPosition));
  AddButton(rows, "Canvas/BottomBar/DriveButton", At(Pin::kCentre, 0, 0, 320, 150), c::kGreen, 30,
            Face::kIconBeforeLabel, Icon::kPlay, "DRIVE", 52);
  struct Way {
    const char* name;
    float x;
    host::Colour plate;
    Icon icon;
    const char* label;
  };
  // The x values are centres measured from the bar's middle. The drive button reaches 160 out and
  // a 210-wide button at 277 starts at 172, a gap of 12; the step of 222 to the next button keeps
  // that gap.
  const Way ways[] = {{"FreeModeButton", -277, c::kBlue, Icon::kWaterfront, "HARBOUR"},
                      {"SingleplayerButton", -499, c::kPanel, Icon::kTrophy, "SINGLE PLAYER"},
                      {"MultiplayerButton", -721, c::kPanel, Icon::kMap, "MULTIPLAYER"},
                      {"FreeMode1Button", 277, c::kBlue, Icon::kAirport, "AIRFIELD"},
                      {"TrafficButton", 499, c::kPanel, Icon::kTraffic, "TRAFFIC"},
                      {"RaceButton", 721, c::kAccent, Icon::kFlag, "DRAG RACE"}};
  for (const Way& w : ways)
    AddButton(rows, std::string("Canvas/BottomBar/") + w.name, At(Pin::kCentre, w.x, -5, 210, 130),
              w.plate, 26, Face::kIconOverLabel, w.icon, w.label, 22);

  // Customize: a column on the right, under the coins.
  rows.push_back(Row("Canvas/CustomTypes", At(Pin::kRight, 0, 0, 196, 560), kKeepPosition)
                     .With(Fill(c::kPanel, 30)));
  rows.push_back(Row("Canvas/CustomTypes/Title", At(Pin::kTop, 0, -14, 196, 40), kCreate)
                     .Say(Caption("CUSTOMIZE", 22, c::kDim)));
  // One index reads all three arrays, so a path, its label and its icon must stand at the same
  // place in each.
  const char* custom[3] = {"TireButton", "PaintButton", "SuspensionButton"};
  const char* custom_labels[3] = {"TYRES", "PAINT", "SUSPENSION"};
  const Icon custom_icons[3] = {Icon::kTyre, Icon::kPaint, Icon::kSuspension};
  // The buttons start 70, 230 and 390 units below the column's top. At 146 high they leave 14
  // between them, and the last ends at 536 of the column's 560.
  for (int i = 0; i < 3; ++i)
    AddButton(rows, std::string("Canvas/CustomTypes/") + custom[i],
              At(Pin::kTop, 0, -70 - 160.0f * static_cast<float>(i), 170, 146), c::kPanelLight, 22,
              Face::kIconOverLabel, custom_icons[i], custom_labels[i], 20);

  // The shop: the price of a locked car over the buy button.
  rows.push_back(
      Row("Canvas/PriceBox", At(Pin::kBottom, 0, 400, 460, 80)).With(Fill(c::kPanel, 40)));
  rows.push_back(Row("Canvas/PriceBox/CostText", Inset(0)).Say([] {
    Words w = Caption(nullptr, 36, c::kGold);
    w.padding = 8;
    return w;
  }()));
  rows.push_back(Row("Canvas/PriceBox/Coin", At(Pin::kLeft, 16, 0, 56, 56), kCreate)
                     .With(PictureOf(pictures::Coin())));
  // The button spans 270 to 380 above the bottom edge, leaving 20 units below the price box, which
  // starts at 400.
  rows.push_back(
      Row("Canvas/Unlock", At(Pin::kBottom, 0, 270, 380, 110)).With(Fill(c::kAccent, 32)));
  rows.push_back(Row("Canvas/Unlock/Icon", At(Pin::kLeft, 36, 0, 62, 62), kCreate)
                     .With(IconPaint(Icon::kLock)));
  // The label starts 120 units from the button's left edge (380 - 40 - 220), clear of the icon,
  // which ends at 98.
  rows.push_back(
      Row("Canvas/Unlock/BuyLabel", At(Pin::kRight, -40, 0, 220, 110)).Say(Caption("BUY CAR", 46)));

  // The panels that slide in over the showroom.
  for (const SlidePanel& p : kSlidePanels) {
    std::string path = std::string("Canvas/") + p.name;
    rows.push_back(
        Row(path, At(Pin::kCentre, 0, 0, 1120, 700), kKeepPosition).With(Fill(c::kPanel, 40)));
    rows.push_back(
        Row(path + "/Title", At(Pin::kTop, 0, -40, 1000, 90), kCreate).Say(Caption(p.title, 60)));
    // The lambda is called on the spot, so its reference to p is not kept. The row holds only the
    // pointer to the hint, a string literal that outlasts the table.
    rows.push_back(Row(path + "/Hint", At(Pin::kTop, 0, -130, 1000, 50), kCreate).Say([&] {
      Words w = Caption(p.hint, 30, c::kDim);
      w.style = host::FontStyle::kRegular;
      return w;
    }()));
  }
  // The path has to match the scene's object letter for letter: the plate's row has no kCreate, so
  // a respelled path would leave the button without its looks, icon and label.
  AddButton(rows, "Canvas/LevelSelectPanel/StaduimButton", At(Pin::kCentre, -250, -70, 440, 380),
            c::kPanelLight, 30, Face::kIconOverLabel, Icon::kRaceArena, "STADIUM", 44);
  AddButton(rows, "Canvas/LevelSelectPanel/CityButton", At(Pin::kCentre, 250, -70, 440, 380),
            c::kPanelLight, 30, Face::kIconOverLabel, Icon::kCity, "CITY", 44);

  for (const CustomPanel& p : kCustomPanels) {
    std::string path = std::string("Canvas/") + p.name;
    rows.push_back(
        Row(path, At(Pin::kBottomLeft, 0, 0, 720, 330), kKeepPosition).With(Fill(c::kPanel, 32)));
    rows.push_back(
        Row(path + "/Icon", At(Pin::kTopLeft, 36, -30, 64, 64), kCreate).With(IconPaint(p.icon)));
    rows.push_back(Row(path + "/Title", At(Pin::kTopLeft, 120, -30, 560, 64), kCreate)
                       .Say(Caption(p.title, 44, c::kText, host::TextAlign::kLeft)));
    for (int i = 0; i < 6; ++i) {
      std::string swatch = path + "/Choice " + std::to_string(i + 1);
      // The centre of the choice, from 70 to 650 in steps of 116. The row is pinned by its left
      // edge, hence x - 50 below: the first starts at 20 and the last ends at 700, an equal margin
      // of 20 in the 720-wide panel.
      float x = 70 + 116.0f * static_cast<float>(i);
      host::Colour colour = p.icon == Icon::kPaint ? kSwatches[i] : c::kPanelLight;
      rows.push_back(
          Row(swatch, At(Pin::kBottomLeft, x - 50, 60, 100, 100), kCreate).With(Fill(colour, 50)));
      // Paint choices show their colour alone. The other panels' plates all look the same, so each
      // carries the panel's icon, with the first in the accent colour.
      if (p.icon != Icon::kPaint)
        rows.push_back(Row(swatch + "/Icon", At(Pin::kCentre, 0, 0, 60, 60), kCreate)
                           .With(IconPaint(p.icon, i == 0 ? c::kAccent : c::kText)));
    }
  }
  return rows;
}

// Each display car carries a name plate of its own, shown while the car is.
std::vector<Row> NamePlateRows(size_t index) {
  std::vector<Row> rows;
  // Paths here count from the car's model, not from the scene. This row comes first because the
  // others are made on it.
  rows.push_back(Row("NamePlate", Inset(0), kCreate));
  rows.push_back(Row("NamePlate/Name", At(Pin::kTop, 0, -36, 760, 90), kCreate).Say([&] {
    Words w = Caption(kCarTitles[index].name, 68);
    w.shadow = true;
    return w;
  }()));
  rows.push_back(Row("NamePlate/Kind", At(Pin::kTop, 0, -122, 760, 44), kCreate).Say([&] {
    Words w = Caption(kCarTitles[index].kind, 28, c::kAccent);
    w.shadow = true;
    return w;
  }()));
  // The row of the five cars' side views, this one bright: where the browsing has got to.
  for (size_t i = 0; i < kCarTitles.size(); ++i) {
    // Subtracting 2, the middle index of five, centres the row: x runs -224, -112, 0, 112, 224.
    // Another number of cars needs another middle.
    float x = (static_cast<float>(i) - 2.0f) * 112.0f;
    host::Colour tint = i == index ? host::Colour::White() : host::Colour{1, 1, 1, 0.32f};
    rows.push_back(
        Row("NamePlate/Car " + std::to_string(i + 1), At(Pin::kTop, x, -178, 100, 40), kCreate)
            .With(PictureOf(pictures::Silhouette(PlayerCarShapes()[i]), tint)));
  }
  return rows;
}

}  // namespace

void LayOutGarageScreen(host::Engine& engine) {
  host::SceneObject* canvas = engine.FindByPath("Canvas");
  if (canvas == nullptr) return;
  MakeCanvas(*canvas);
  // Built once but applied on every call, so the pictures and strings its rows point to must last
  // as long as the program.
  static const std::vector<Row> rows = GarageRows();
  Apply(engine, rows);
  ApplyGarageFrontEnd(engine);
  if (car_select* shop = engine.FindFirst<car_select>()) {
    // In the order of kCarTitles, since i picks both the model and its titles. An empty reference
    // is skipped without shifting the cars after it.
    host::ObjectRef* models[5] = {&shop->car, &shop->car1, &shop->car2, &shop->car3, &shop->car4};
    for (size_t i = 0; i < 5; ++i) {
      host::SceneObject* model = models[i]->get();
      if (model == nullptr) continue;
      std::vector<Row> plate = NamePlateRows(i);
      Apply(engine, plate, model);
      // Only after Apply is the plate sure to have been made. Its canvas gets order 1, where the
      // screen's own has 0.
      if (host::SceneObject* o = model->Find("NamePlate")) MakeCanvas(*o, 1);
    }
  }
  EnsureEventSystem(engine);
}

}  // namespace content::layout
