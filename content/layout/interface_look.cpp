/*
 * Turns rows into interface objects. Apply finds or makes the object for each row, then sets its
 * rectangle, image and text; the helpers add a component only where it is absent, so applying a
 * table again updates the same objects. AddButton only appends rows to a table and leaves the
 * scene alone until that table is applied.
 */
#include "content/layout/interface_look.h"

#include <algorithm>

#include "host/pointer.h"

namespace content::layout {
namespace {

// A point as fractions of a rectangle, with (0, 0) at the bottom left. Used as both anchor and
// pivot, it sets an element's own corner on the same corner of its parent. For the stretched pins
// it serves as the pivot only.
host::Point2 PinPoint(Pin pin) {
  switch (pin) {
    case Pin::kCentre:
    case Pin::kFill:
      return {0.5f, 0.5f};
    case Pin::kTopEdge:
      return {0.5f, 1};
    case Pin::kBottomEdge:
      return {0.5f, 0};
    case Pin::kTop:
      return {0.5f, 1};
    case Pin::kBottom:
      return {0.5f, 0};
    case Pin::kLeft:
      return {0, 0.5f};
    case Pin::kRight:
      return {1, 0.5f};
    case Pin::kTopLeft:
      return {0, 1};
    case Pin::kTopRight:
      return {1, 1};
    case Pin::kBottomLeft:
      return {0, 0};
    case Pin::kBottomRight:
      return {1, 0};
  }
  return {0.5f, 0.5f};
}

host::SceneObject* Find(host::Engine& engine, host::SceneObject* root, const std::string& path) {
  if (root == nullptr) return engine.FindByPath(path);
  return path.empty() ? root : root->Find(path);
}

// Makes just the last part of the path: "A/B/C" needs "A/B" to exist and gives null otherwise.
// Without a slash the parent is root, which may itself be null.
host::SceneObject* Make(host::Engine& engine, host::SceneObject* root, const std::string& path) {
  size_t slash = path.rfind('/');
  host::SceneObject* parent = root;
  if (slash != std::string::npos) {
    parent = Find(engine, root, path.substr(0, slash));
    if (parent == nullptr) return nullptr;
  }
  return &engine.CreateObject(path.substr(slash == std::string::npos ? 0 : slash + 1), parent);
}

void Lay(host::SceneObject& o, const Row& row) {
  host::InterfaceRect* rect = o.Get<host::InterfaceRect>();
  if (rect == nullptr) rect = &o.Add<host::InterfaceRect>();
  // With the anchors apart, size is added to the parent's span: Inset(8) gives -16 each way, 8 in
  // from every edge.
  if (row.box.pin == Pin::kFill) {
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
  } else if (row.box.pin == Pin::kTopEdge) {
    rect->anchorMin = {0, 1};
    rect->anchorMax = {1, 1};
  } else if (row.box.pin == Pin::kBottomEdge) {
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 0};
  } else {
    rect->anchorMin = rect->anchorMax = PinPoint(row.box.pin);
  }
  rect->pivot = (row.flags & kTurnsAboutCentre) ? host::Point2{0.5f, 0.5f} : PinPoint(row.box.pin);
  rect->size = {row.box.w, row.box.h};
  // A kept position is not written at all. If either side is zero the offset is dropped, since it
  // is divided by both.
  if (!(row.flags & kKeepPosition)) {
    rect->SetPosition({row.box.x, row.box.y});
  } else if (row.box.w != 0 && row.box.h != 0) {
    // The row's offset moves the pivot the other way, so that where the scene or a tween puts
    // the object counts from the offset point.
    rect->pivot.x -= row.box.x / row.box.w;
    // For the garage's bottom bar, 30 up and 150 high, the pivot goes from 0 to -0.2, so at
    // position 0 the bar stands 30 above its anchor.
    rect->pivot.y -= row.box.y / row.box.h;
  }
}

void PaintOn(host::SceneObject& o, const Paint& paint) {
  host::Image* image = o.Get<host::Image>();
  if (image == nullptr) image = &o.Add<host::Image>();
  image->colour = paint.colour;
  image->picture = paint.picture ? *paint.picture : host::Picture{};
  image->cornerRadius = paint.radius;
  image->catchesHits = paint.catchesHits;
}

void WordsOn(host::SceneObject& o, const Words& words) {
  host::Text* text = o.Get<host::Text>();
  if (text == nullptr) text = &o.Add<host::Text>();
  // Each other field is overwritten on every call, so looks changed elsewhere are lost when the
  // table is applied again.
  if (words.text != nullptr) text->text = words.text;
  text->size = words.size;
  text->colour = words.colour;
  text->align = words.align;
  text->style = words.style;
  text->padding = words.padding;
  text->wrap = words.wrap;
  text->shadow = words.shadow ? host::Colour{0, 0, 0, 0.6f} : host::Colour{0, 0, 0, 0};
}

}  // namespace

host::Canvas& MakeCanvas(host::SceneObject& object, int order) {
  host::Canvas* canvas = object.Get<host::Canvas>();
  if (canvas == nullptr) canvas = &object.Add<host::Canvas>();
  canvas->order = order;
  return *canvas;
}

void Apply(host::Engine& engine, std::span<const Row> rows, host::SceneObject* root) {
  for (const Row& row : rows) {
    host::SceneObject* o = Find(engine, root, row.path);
    if (o == nullptr) {
      if (!(row.flags & kCreate)) continue;
      o = Make(engine, root, row.path);
      if (o == nullptr) continue;
      // Only a newly made object is hidden; one found in the scene keeps its state.
      if (row.flags & kHidden) o->SetActiveFlag(false);
    }
    if (row.flags & kBehind) o->SetSiblingIndex(0);
    Lay(*o, row);
    if (row.painted) PaintOn(*o, row.paint);
    if (row.worded) WordsOn(*o, row.words);
  }
}

void AddButton(std::vector<Row>& rows, const std::string& path, Box box, host::Colour plate,
               float radius, Face face, pictures::Icon icon, const char* label, float label_size,
               unsigned flags) {
  // If the scene lacks the plate and flags has no kCreate, the icon and label find no parent and
  // are skipped with it.
  rows.push_back(Row(path, box, flags).With(Fill(plate, radius)));
  const float h = box.h, w = box.w;
  switch (face) {
    case Face::kIconOnly: {
      float side = std::min(w, h) * 0.56f;
      rows.push_back(
          Row(path + "/Icon", At(Pin::kCentre, 0, 0, side, side), kCreate).With(IconPaint(icon)));
      break;
    }
    case Face::kIconOverLabel: {
      float side = h * 0.42f;
      rows.push_back(Row(path + "/Icon", At(Pin::kTop, 0, -h * 0.12f, side, side), kCreate)
                         .With(IconPaint(icon)));
      rows.push_back(
          Row(path + "/Label", At(Pin::kBottom, 0, h * 0.08f, w - 16, label_size * 1.4f), kCreate)
              .Say(Caption(label, label_size)));
      break;
    }
    case Face::kIconBeforeLabel: {
      // On the 320 by 150 drive button the icon is 84 wide and ends at 126; the label is 161 wide
      // and starts at 129. A button narrower than about 1.06 times its height would leave the
      // label no width.
      float side = h * 0.56f;
      rows.push_back(Row(path + "/Icon", At(Pin::kLeft, h * 0.28f, 0, side, side), kCreate)
                         .With(IconPaint(icon)));
      rows.push_back(
          Row(path + "/Label", At(Pin::kRight, -h * 0.2f, 0, w - side - h * 0.5f, h), kCreate)
              .Say(Caption(label, label_size)));
      break;
    }
    case Face::kLabelOnly:
      rows.push_back(Row(path + "/Label", Inset(8), kCreate).Say(Caption(label, label_size)));
      break;
  }
}

void EnsureEventSystem(host::Engine& engine) {
  // An object found by this name is taken as it is; no components are added to it.
  if (engine.FindByPath("EventSystem") != nullptr) return;
  host::SceneObject& o = engine.CreateObject("EventSystem");
  o.Add<host::EventSystem>();
  o.Add<host::PointerInputModule>();
}

}  // namespace content::layout
