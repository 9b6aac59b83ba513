#include <string>
#include <vector>

#include "content/layout/front_end_rows.h"
#include "content/layout/interface_look.h"
#include "content/layout/screens.h"

namespace content::layout {
namespace {

using pictures::Icon;
namespace c = colours;

// Canvas orders: the scene's interface, the car name plates (1), the garage's options screen,
// and the ads over everything.
constexpr int kOptionsOrder = 2;
constexpr int kAdsOrder = 10;
// The full-screen pages' cards are opaque: the busy screen behind would show through.
constexpr host::Colour kCardColour{0.07f, 0.08f, 0.1f, 1};

Words Left(const char* text, float size, host::Colour colour = c::kText) {
  Words w = Caption(text, size, colour, host::TextAlign::kLeft);
  return w;
}

Words Body(const char* text, float size, host::Colour colour = c::kDim) {
  Words w = Caption(text, size, colour);
  w.style = host::FontStyle::kRegular;
  w.wrap = true;
  return w;
}

// A button the front end made with ui::Button: its plate, and its caption laid over it (an
// icon beside the caption where one is given).
void CaptionedButton(std::vector<Row>& rows, const std::string& path, Box box, host::Colour plate,
                     float radius, const char* caption, float size, Icon icon, bool with_icon,
                     unsigned flags = kNone) {
  rows.push_back(Row(path, box, flags).With(Fill(plate, radius)));
  if (with_icon) {
    const float side = box.h * 0.5f;
    rows.push_back(Row(path + "/Icon", At(Pin::kLeft, box.h * 0.3f, 0, side, side), kCreate)
                       .With(IconPaint(icon)));
    rows.push_back(Row(path + "/Caption",
                       At(Pin::kRight, -box.h * 0.2f, 0, box.w - side - box.h * 0.6f, box.h))
                       .Say(Caption(caption, size)));
  } else {
    rows.push_back(Row(path + "/Caption", Inset(6)).Say(Caption(caption, size)));
  }
}

// An icon-only button the front end made with ui::Button; its caption is left empty.
void IconButton(std::vector<Row>& rows, const std::string& path, Box box, host::Colour plate,
                Icon icon) {
  rows.push_back(Row(path, box).With(Fill(plate, std::min(box.w, box.h) / 2)));
  const float side = std::min(box.w, box.h) * 0.56f;
  rows.push_back(
      Row(path + "/Icon", At(Pin::kCentre, 0, 0, side, side), kCreate).With(IconPaint(icon)));
  rows.push_back(Row(path + "/Caption", Inset(0)).Say(Caption("", 10)));
}

// The options screen's rows, from the screen's own object: a title, one line per setting with
// its name, value and arrows, and the buttons along the bottom. On a card of 1100 x 820.
struct Setting {
  const char* name;
  const char* label;
};
constexpr Setting kSettings[] = {{"Quality", "Quality"},
                                 {"Anisotropic", "Anisotropic filtering"},
                                 {"AntiAliasing", "Anti-aliasing"},
                                 {"VSync", "Vertical sync"},
                                 {"BlendWeight", "Blend weights"},
                                 {"Resolution", "Resolution"},
                                 {"Volume", "Volume"}};

void AddOptionsRows(std::vector<Row>& rows, const std::string& at) {
  const std::string root = at.empty() ? at : at + "/";
  // Pinned from the centre: the same rows fit the full-screen garage screen and the pause page.
  rows.push_back(
      Row(root + "Title", At(Pin::kCentre, 0, 334, 900, 80)).Say(Caption("OPTIONS", 60)));
  float y = 236;
  for (const Setting& s : kSettings) {
    const std::string line = root + s.name;
    rows.push_back(Row(line, At(Pin::kCentre, 0, y, 960, 62)).With(Fill(c::kPanelLight, 31)));
    rows.push_back(Row(line + "/Name", At(Pin::kLeft, 34, 0, 420, 62)).Say([&] {
      Words w = Left(s.label, 32);
      w.style = host::FontStyle::kRegular;
      return w;
    }()));
    for (const char* arrow : {"Previous", "Next"}) {
      const bool next = arrow[0] == 'N';
      const std::string button = line + "/" + arrow;
      rows.push_back(
          Row(button, At(Pin::kCentre, next ? 400 : 60, 0, 56, 50)).With(Fill(c::kAccent, 25)));
      rows.push_back(Row(button + "/Caption", Inset(0)).Say(Caption("", 10)));
      rows.push_back(Row(button + "/Icon", At(Pin::kCentre, 0, 0, 30, 30), kCreate)
                         .With(IconPaint(next ? Icon::kArrowRight : Icon::kArrowLeft)));
    }
    rows.push_back(Row(line + "/Value", At(Pin::kCentre, 230, 0, 280, 62))
                       .Say(Caption(nullptr, 32, c::kGold)));
    y -= 72;
  }
  CaptionedButton(rows, root + "ApplyButton", At(Pin::kCentre, -170, -328, 300, 96), c::kGreen, 30,
                  "APPLY", 40, Icon::kPlay, false);
  CaptionedButton(rows, root + "CloseButton", At(Pin::kCentre, 170, -328, 300, 96), c::kPanelLight,
                  30, "CLOSE", 40, Icon::kClose, true);
}

// The pause panel, its pages and the leaving screen, from the play canvas.
std::vector<Row> PauseRows() {
  std::vector<Row> rows;
  IconButton(rows, "PauseButton", At(Pin::kTopRight, -40, -40, 110, 110), c::kKnob, Icon::kPause);
  // The overlay dims the game while paused; it shows, it does not take presses.
  rows.push_back(Row("PauseOverlay", Inset(0)).With([] {
    Paint p = Fill({0, 0, 0, 1});
    p.catchesHits = false;
    return p;
  }()));

  // The panel slides down to the centre, and aside when a page opens.
  const std::string panel = "PausePanel";
  rows.push_back(
      Row(panel, At(Pin::kCentre, 0, 0, 520, 760), kKeepPosition).With(Fill(kCardColour, 40)));
  rows.push_back(Row(panel + "/Icon", At(Pin::kTop, 0, -44, 72, 72), kCreate)
                     .With(IconPaint(Icon::kPause, c::kAccent)));
  rows.push_back(Row(panel + "/Title", At(Pin::kTop, 0, -120, 460, 80)).Say([] {
    Words w = Caption("PAUSED", 60);
    w.shadow = true;
    return w;
  }()));
  struct Entry {
    const char* name;
    const char* caption;
    host::Colour plate;
    Icon icon;
    float y;
  };
  const Entry entries[] = {{"ResumeButton", "RESUME", c::kGreen, Icon::kPlay, 110},
                           {"OptionsButton", "OPTIONS", c::kPanelLight, Icon::kGear, -10},
                           {"CreditsButton", "CREDITS", c::kPanelLight, Icon::kTrophy, -130},
                           {"GarageButton", "GARAGE", c::kRed, Icon::kBack, -270}};
  for (const Entry& e : entries)
    CaptionedButton(rows, panel + "/" + e.name, At(Pin::kCentre, 0, e.y, 420, 100), e.plate, 30,
                    e.caption, 40, e.icon, true);

  // The pages slide in beside the panel, fading in.
  rows.push_back(Row("OptionsPage", At(Pin::kCentre, 0, 0, 1100, 820), kKeepPosition)
                     .With(Fill(kCardColour, 40)));
  rows.push_back(Row("OptionsPage/OptionsScreen", Inset(0)));
  AddOptionsRows(rows, "OptionsPage/OptionsScreen");
  // The page's back button takes the close button's place.
  CaptionedButton(rows, "OptionsPage/BackButton", At(Pin::kCentre, 170, -328, 300, 96),
                  c::kPanelLight, 30, "BACK", 40, Icon::kBack, true);

  rows.push_back(Row("CreditsPage", At(Pin::kCentre, 0, 0, 1100, 820), kKeepPosition)
                     .With(Fill(kCardColour, 40)));
  rows.push_back(Row("CreditsPage/Icon", At(Pin::kTop, 0, -50, 90, 90), kCreate)
                     .With(IconPaint(Icon::kTrophy, c::kGold)));
  rows.push_back(
      Row("CreditsPage/Title", At(Pin::kTop, 0, -150, 900, 80)).Say(Caption("CREDITS", 60)));
  rows.push_back(
      Row("CreditsPage/Lines", At(Pin::kCentre, 0, 20, 860, 260)).Say(Body(nullptr, 38)));
  CaptionedButton(rows, "CreditsPage/BackButton", At(Pin::kBottom, 0, 34, 300, 96), c::kPanelLight,
                  30, "BACK", 40, Icon::kBack, true);

  // Leaving for the garage: the screen goes dark with a word.
  rows.push_back(Row("LeavingScreen", Inset(0)).With(Fill(c::kPanelSolid)));
  rows.push_back(Row("LeavingScreen/Text", At(Pin::kCentre, 0, 0, 1200, 100)).Say([] {
    Words w = Caption("LOADING THE GARAGE ...", 56);
    return w;
  }()));
  return rows;
}

// The ads' own canvas: the banner strip at the bottom, the interstitial card over a dark
// screen, the rewarded video with its countdown; each card's close button at its top right.
std::vector<Row> AdRows() {
  std::vector<Row> rows;
  const std::string root = "AdScreen";
  // The network takes no taps on its banner, so it lets presses through to the game.
  rows.push_back(Row(root + "/Banner", At(Pin::kBottom, 0, 0, 760, 64)).With([] {
    Paint p = Fill({0.97f, 0.97f, 0.95f, 1}, 8);
    p.catchesHits = false;
    return p;
  }()));
  rows.push_back(Row(root + "/Banner/Tag", At(Pin::kLeft, 14, 0, 56, 36), kCreate)
                     .With(Fill(c::kGold, 6))
                     .Say(Caption("AD", 24, {0.1f, 0.1f, 0.1f, 1})));
  rows.push_back(
      Row(root + "/Banner/Text", At(Pin::kRight, -16, 0, 660, 64))
          .Say(Caption("New cars every week: drive them all!", 30, {0.15f, 0.16f, 0.2f, 1})));

  for (const char* card : {"Interstitial", "RewardedVideo"}) {
    const bool video = card[0] == 'R';
    const std::string at = root + "/" + card;
    rows.push_back(Row(at, Inset(0)).With(Fill({0, 0, 0, 0.85f})));
    rows.push_back(Row(at + "/Card", At(Pin::kCentre, 0, 0, 1240, 760))
                       .With(Fill(video ? host::Colour{0.09f, 0.2f, 0.38f, 1}
                                        : host::Colour{0.95f, 0.45f, 0.08f, 1},
                                  36)));
    rows.push_back(Row(at + "/Card/Tag", At(Pin::kTopLeft, 30, -30, 90, 44), kCreate)
                       .With(Fill(c::kGold, 8))
                       .Say(Caption("AD", 28, {0.1f, 0.1f, 0.1f, 1})));
    rows.push_back(Row(at + "/Card/Picture", At(Pin::kCentre, 0, 90, 300, 300), kCreate)
                       .With(IconPaint(video ? Icon::kVideo : Icon::kRaceArena)));
    rows.push_back(Row(at + "/Card/Title", At(Pin::kCentre, 0, -130, 1100, 90)).Say([] {
      Words w = Caption(nullptr, 72);
      w.shadow = true;
      return w;
    }()));
    if (video) {
      rows.push_back(Row(at + "/Card/Countdown", At(Pin::kCentre, 0, -240, 520, 80))
                         .With(Fill(c::kPanel, 40))
                         .Say(Caption(nullptr, 40, c::kGold)));
    } else {
      rows.push_back(Row(at + "/Card/Line", At(Pin::kCentre, 0, -230, 1100, 60))
                         .Say(Body(nullptr, 38, c::kText)));
    }
    IconButton(rows, at + "/CloseButton", At(Pin::kCentre, 580, 340, 96, 96), c::kPanelSolid,
               Icon::kClose);
  }
  return rows;
}

}  // namespace

void LayOutAdScreen(host::Engine& engine) {
  host::SceneObject* root = engine.FindByPath("AdScreen");
  if (root == nullptr) return;
  MakeCanvas(*root, kAdsOrder);
  static const std::vector<Row> rows = AdRows();
  Apply(engine, rows);
}

namespace {

// The garage's front end: the video and settings buttons at the top, the slideshow in a frame
// at the bottom left with the gallery button on it, and the options screen over everything.
std::vector<Row> GarageFrontEndRows() {
  std::vector<Row> rows;
  CaptionedButton(rows, "Canvas/VideoButton", At(Pin::kTopLeft, 40, -180, 380, 96), c::kGreen, 30,
                  "+5000 COINS", 36, Icon::kVideo, true);
  rows.push_back(Row("Canvas/VideoButton/Hint", At(Pin::kBottomLeft, 0, -50, 560, 40)).Say([] {
    Words w = Caption(nullptr, 26, c::kDim, host::TextAlign::kLeft);
    w.style = host::FontStyle::kRegular;
    w.shadow = true;
    return w;
  }()));
  IconButton(rows, "Canvas/SettingsButton", At(Pin::kTopRight, -50, -170, 100, 100), c::kKnob,
             Icon::kGear);

  // The slideshow: two pictures cross-fading in a frame; they drift a little inside it.
  rows.push_back(
      Row("BackgroundCanvas/Frame", At(Pin::kBottomLeft, 30, 200, 340, 200), kCreate | kBehind)
          .With([] {
            Paint p = Fill(c::kPanel, 16);
            p.catchesHits = false;
            return p;
          }()));
  for (const char* picture : {"BackgroundCanvas/Background1", "BackgroundCanvas/Background2"}) {
    Row r(picture, At(Pin::kBottomLeft, 72, 212, 256, 176), kKeepPosition);
    rows.push_back(r);
  }
  rows.push_back(Row("Canvas/GalleryButton", At(Pin::kBottomLeft, 300, 210, 60, 60)));
  rows.push_back(Row("Canvas/GalleryButton/Caption", Inset(0)).Say(Caption("", 10)));

  rows.push_back(Row("Canvas/OptionsScreen", Inset(0)).With(Fill({0, 0, 0, 0.72f})));
  rows.push_back(
      Row("Canvas/OptionsScreen/Card", At(Pin::kCentre, 0, 0, 1100, 820), kCreate | kBehind)
          .With(Fill(kCardColour, 40)));
  AddOptionsRows(rows, "Canvas/OptionsScreen");
  return rows;
}

}  // namespace

void ApplyPlayFrontEnd(host::Engine& engine, host::SceneObject& canvas) {
  static const std::vector<Row> rows = PauseRows();
  Apply(engine, rows, &canvas);
  LayOutAdScreen(engine);
}

void ApplyGarageFrontEnd(host::Engine& engine) {
  if (host::SceneObject* background = engine.FindByPath("BackgroundCanvas"))
    MakeCanvas(*background, -1);
  static const std::vector<Row> rows = GarageFrontEndRows();
  Apply(engine, rows);
  if (host::SceneObject* options = engine.FindByPath("Canvas/OptionsScreen"))
    MakeCanvas(*options, kOptionsOrder);
  LayOutAdScreen(engine);
}

}  // namespace content::layout
