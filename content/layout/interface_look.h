#pragma once

#include <span>
#include <string>
#include <vector>

#include "content/models/interface_pictures.h"
#include "host/engine.h"
#include "host/ui.h"

// The screens' layout as tables: each row gives one interface object, found by its path from
// the scene's root, its rectangle and its looks. A screen's module applies its table at the
// end of the scene's builder, so the builders keep to what the scripts need.
namespace content::layout {

// Where an element is pinned in its parent: the anchor and pivot together.
enum class Pin {
  kCentre,
  kTop,
  kBottom,
  kLeft,
  kRight,
  kTopLeft,
  kTopRight,
  kBottomLeft,
  kBottomRight,
  kFill,  // stretched over the parent; w and h are added to its size
  kTopEdge,
  kBottomEdge,  // stretched along the parent's top or bottom edge; w is added
};

// The rectangle: the pinned point moved by (x, y), w x h canvas units.
struct Box {
  Pin pin = Pin::kFill;
  float x = 0, y = 0, w = 0, h = 0;
};

// An image: a colour, an optional picture, rounded corners.
struct Paint {
  host::Colour colour = host::Colour::White();
  const host::Picture* picture = nullptr;
  float radius = 0;
  bool catchesHits = true;
};

// A label's looks; a null text keeps what the scene or its script writes.
struct Words {
  const char* text = nullptr;
  float size = 36;
  host::Colour colour = host::Colour::White();
  host::TextAlign align = host::TextAlign::kCentre;
  host::FontStyle style = host::FontStyle::kBold;
  float padding = 0;
  bool shadow = false;
  bool wrap = false;
};

enum Flags : unsigned {
  kNone = 0,
  kCreate = 1,             // the layout's own element (a background, an icon, a caption): made when
                           // the scene has no object at the path
  kKeepPosition = 2,       // the scene or a tween places it; the row sets anchors and size, and
                           // its (x, y) is where the object's position counts from
  kHidden = 4,             // made hidden (with kCreate)
  kBehind = 8,             // drawn first among its siblings (a panel's background)
  kTurnsAboutCentre = 16,  // its pivot is its centre (a needle), wherever it is pinned; the
                           // position is then the centre's
};

struct Look {
  std::string path;
  Box box;
  bool painted = false;
  Paint paint;
  bool worded = false;
  Words words;
  unsigned flags = kNone;
};

// Rows are made with these, e.g. `Row("Canvas/PauseButton", At(Pin::kTopRight, -80, -80, 110,
// 110)).With(Round(kPanel, 55))`.
struct Row : Look {
  Row(std::string path, Box box, unsigned flags = kNone) {
    this->path = std::move(path);
    this->box = box;
    this->flags = flags;
  }
  Row& With(Paint p) {
    painted = true;
    paint = p;
    return *this;
  }
  Row& Say(Words w) {
    worded = true;
    words = w;
    return *this;
  }
};

inline Box At(Pin pin, float x, float y, float w, float h) { return {pin, x, y, w, h}; }
// Stretched over the parent, `inset` units in from each edge.
inline Box Inset(float inset) { return {Pin::kFill, 0, 0, -2 * inset, -2 * inset}; }

// The palette of every screen.
namespace colours {
inline constexpr host::Colour kPanel{0.06f, 0.07f, 0.09f, 0.82f};
inline constexpr host::Colour kPanelSolid{0.07f, 0.08f, 0.1f, 0.94f};
inline constexpr host::Colour kPanelLight{0.16f, 0.18f, 0.22f, 0.92f};
inline constexpr host::Colour kKnob{0.08f, 0.09f, 0.11f, 0.62f};
inline constexpr host::Colour kAccent{1.0f, 0.55f, 0.05f, 1};
inline constexpr host::Colour kGreen{0.16f, 0.74f, 0.38f, 1};
inline constexpr host::Colour kRed{0.88f, 0.2f, 0.18f, 1};
inline constexpr host::Colour kBlue{0.17f, 0.55f, 0.9f, 1};
inline constexpr host::Colour kGold{1.0f, 0.8f, 0.2f, 1};
inline constexpr host::Colour kText{0.96f, 0.97f, 0.98f, 1};
inline constexpr host::Colour kDim{0.7f, 0.73f, 0.78f, 1};
inline constexpr host::Colour kShade{0, 0, 0, 0.55f};
inline constexpr host::Colour kClear{0, 0, 0, 0};
}  // namespace colours

inline Paint Fill(host::Colour c, float radius = 0) { return {c, nullptr, radius, true}; }
inline Paint IconPaint(pictures::Icon icon, host::Colour c = colours::kText) {
  return {c, &pictures::IconPicture(icon), 0, false};
}
inline Paint PictureOf(const host::Picture& picture, host::Colour c = host::Colour::White()) {
  return {c, &picture, 0, false};
}
// A caption or a value; not a hit target.
inline Words Caption(const char* text, float size, host::Colour c = colours::kText,
                     host::TextAlign align = host::TextAlign::kCentre) {
  Words w;
  w.text = text;
  w.size = size;
  w.colour = c;
  w.align = align;
  return w;
}

// How a button shows its icon and its label.
enum class Face {
  kIconOnly,         // the icon in the middle
  kIconOverLabel,    // the icon above, the label below
  kIconBeforeLabel,  // the icon on the left, the label beside it
  kLabelOnly,
};

// Rows of a button at `path`: its plate (a rounded, coloured image), and the icon and label the
// layout makes on it. `flags` go to the plate's row.
void AddButton(std::vector<Row>& rows, const std::string& path, Box box, host::Colour plate,
               float radius, Face face, pictures::Icon icon, const char* label,
               float label_size = 30, unsigned flags = kNone);

// Applies `rows` in order to the scene: objects it lacks are made only for rows marked kCreate
// (their parent must exist by then); other missing rows are passed over, so a screen's table
// also fits a scene that has fewer of its objects. Paths run from the scene's root objects, or
// from `root` when one is given (an empty path is `root` itself).
void Apply(host::Engine& engine, std::span<const Row> rows, host::SceneObject* root = nullptr);

// Makes `object` the root of an interface (a Canvas of the reference size) if it is not one.
host::Canvas& MakeCanvas(host::SceneObject& object, int order = 0);

// The scene's event system ("EventSystem" with the pointer input module), made when the scene
// has none: the screens' buttons answer pointers through it.
void EnsureEventSystem(host::Engine& engine);

}  // namespace content::layout
