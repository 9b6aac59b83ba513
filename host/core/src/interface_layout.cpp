/*
 * Lays out interface elements in canvas units, centred on the middle of the screen, and maps them
 * to and from pixels. Interface keeps the attached canvases; Walk sorts the active ones by order
 * and goes down each tree parent first, giving the visitor a rectangle, turn, alpha, tint and hit
 * flag worked out from the parent's. HitTest builds on that walk and keeps the last match, while
 * ScreenRectOf repeats the same placing steps for a single element below its nearest canvas.
 */
#include "host/interface_layout.h"

#include <algorithm>
#include <cmath>

#include "host/engine.h"
#include "host/scene_object.h"

namespace host {

// The result applies o first and then this map, so a parent's map goes on the left.
Affine2 Affine2::operator*(const Affine2& o) const {
  return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
          b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

bool Affine2::Inverse(Affine2& out) const {
  float det = a * d - b * c;
  // A map that flattens the plane, such as a scale of 0, has no inverse; out is then left
  // untouched.
  if (std::abs(det) < 1e-12f) return false;
  float inv = 1.0f / det;
  out.a = d * inv;
  out.b = -b * inv;
  out.c = -c * inv;
  out.d = a * inv;
  out.tx = -(out.a * tx + out.c * ty);
  out.ty = -(out.b * tx + out.d * ty);
  return true;
}

CanvasRect CanvasView::screen() const {
  float w = static_cast<float>(width) / scale, h = static_cast<float>(height) / scale;
  return {-w * 0.5f, -h * 0.5f, w * 0.5f, h * 0.5f};
}

// The geometric mean of the two ratios: 1600 by 600 against a reference of 800 by 600 gives
// sqrt(2) * 1, about 1.41. Sizes not above zero give 1, so that screen() has a usable divisor.
float Canvas::ScaleFor(int width, int height) const {
  if (width <= 0 || height <= 0 || referenceWidth <= 0 || referenceHeight <= 0) return 1;
  return std::sqrt(static_cast<float>(width) / referenceWidth) *
         std::sqrt(static_cast<float>(height) / referenceHeight);
}

void Canvas::OnAttached() { engine().Get<Interface>().Add(*this); }
void Canvas::OnDetached() { engine().Get<Interface>().Remove(*this); }

Point2 InterfaceRect::position() const {
  Vec3 p = object().localPosition();
  return {p.x, p.y};
}

void InterfaceRect::SetPosition(Point2 p) {
  Vec3 now = object().localPosition();
  object().SetLocalPosition({p.x, p.y, now.z});
}

void Interface::Remove(Canvas& canvas) { std::erase(canvases_, &canvas); }

namespace {

// Where `object` lies inside its parent's rectangle, and the point it turns about.
CanvasRect Place(const SceneObject& object, const CanvasRect& parent, Point2& pivot_point) {
  Vec3 local = object.localPosition();
  if (const InterfaceRect* r = object.Get<InterfaceRect>()) {
    Point2 lo = parent.At(r->anchorMin), hi = parent.At(r->anchorMax);
    // size is added to the span between the anchors. With lo.x = hi.x = 0, size.x 40, pivot.x 0.5
    // and local.x 10, the width is 40, the pivot lies at 10 and the rectangle runs from -10 to 30.
    float w = hi.x - lo.x + r->size.x, h = hi.y - lo.y + r->size.y;
    pivot_point = {lo.x + (hi.x - lo.x) * r->pivot.x + local.x,
                   lo.y + (hi.y - lo.y) * r->pivot.y + local.y};
    float left = pivot_point.x - r->pivot.x * w, bottom = pivot_point.y - r->pivot.y * h;
    return {left, bottom, left + w, bottom + h};
  }
  CanvasRect rect{parent.left + local.x, parent.bottom + local.y, parent.right + local.x,
                  parent.top + local.y};
  pivot_point = rect.At({0.5f, 0.5f});
  return rect;
}

// The object's own turn and scale about `pivot`, as a map of the canvas plane.
Affine2 LocalTurn(const SceneObject& object, Point2 pivot) {
  Quat q = object.localRotation();
  Vec3 s = object.localScale();
  if (q.x == 0 && q.y == 0 && q.z == 0 && s.x == 1 && s.y == 1) return {};
  Vec3 x = q * Vec3{s.x, 0, 0}, y = q * Vec3{0, s.y, 0};
  Affine2 m{x.x, x.y, y.x, y.y, 0, 0};
  // Chosen so that the pivot maps to itself: with a scale of 2 about x = 10, tx is -10, so 10
  // stays 10 and 12 becomes 14.
  m.tx = pivot.x - (m.a * pivot.x + m.c * pivot.y);
  m.ty = pivot.y - (m.b * pivot.x + m.d * pivot.y);
  return m;
}

struct Walker {
  const std::function<void(const InterfaceElement&)>& visit;

  void Element(const SceneObject& object, const InterfaceElement& parent) {
    // Returning here skips the whole subtree. A nested canvas is left out because Walk starts it
    // as a root of its own.
    if (!object.activeFlag() || object.destroyed() || object.Get<Canvas>() != nullptr) return;
    // A copy, so what Apply changes reaches the children but not the siblings.
    InterfaceElement e = parent;
    e.object = &object;
    Point2 pivot;
    e.rect = Place(object, parent.rect, pivot);
    Affine2 turn = LocalTurn(object, pivot);
    if (!turn.identity()) e.toCanvas = parent.toCanvas * turn;
    Apply(object, e);
    visit(e);
    for (const SceneObject* child : object.children()) Element(*child, e);
  }

  static void Apply(const SceneObject& object, InterfaceElement& e) {
    if (const InterfaceGroup* g = object.Get<InterfaceGroup>()) {
      // Groups multiply: 0.5 inside 0.5 gives 0.25. hittable is only turned off here, so a child
      // cannot win it back.
      e.alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
      if (!g->blocksHits) e.hittable = false;
    }
    if (const Button* b = object.Get<Button>()) e.tint = e.tint * b->tint();
  }

  void Root(const Canvas& canvas, int width, int height) {
    const SceneObject& object = canvas.object();
    InterfaceElement e;
    e.object = &object;
    e.canvas = &canvas;
    e.view = {canvas.ScaleFor(width, height), width, height};
    e.rect = e.view.screen();
    Apply(object, e);
    visit(e);
    for (const SceneObject* child : object.children()) Element(*child, e);
  }
};

bool CatchesHits(const SceneObject& object) {
  if (const Image* image = object.Get<Image>(); image != nullptr && image->catchesHits) return true;
  return object.Get<Button>() != nullptr;
}

// Rectangles are kept unturned, so the point is taken back through the inverse instead; a
// flattened element is never hit.
bool Inside(const InterfaceElement& e, Point2 canvas_point) {
  Affine2 inverse;
  if (!e.toCanvas.Inverse(inverse)) return false;
  return e.rect.Contains(inverse.Apply(canvas_point));
}

}  // namespace

void Interface::Walk(const std::function<void(const InterfaceElement&)>& visit) const {
  std::vector<const Canvas*> order;
  for (const Canvas* c : canvases_)
    if (c->object().activeInScene()) order.push_back(c);
  // Equal orders keep the order the canvases joined the scene: hierarchy order for a built scene.
  std::stable_sort(order.begin(), order.end(),
                   [](const Canvas* a, const Canvas* b) { return a->order < b->order; });
  Walker walker{visit};
  for (const Canvas* c : order) walker.Root(*c, screenWidth, screenHeight);
}

SceneObject* Interface::HitTest(float x, float y) const {
  SceneObject* top = nullptr;
  Walk([&](const InterfaceElement& e) {
    if (!e.hittable || !CatchesHits(*e.object)) return;
    // Overwrites earlier matches, as elements visited later lie on top.
    if (Inside(e, e.view.ToCanvas(x, y))) top = const_cast<SceneObject*>(e.object);
  });
  return top;
}

std::optional<PixelRect> Interface::ScreenRectOf(const SceneObject& element) const {
  std::optional<PixelRect> found;
  // Laid out by the same walk that draws, so that it is where the player sees it; an inactive
  // element is laid out where it would be shown.
  std::vector<const SceneObject*> chain;
  const Canvas* canvas = nullptr;
  for (const SceneObject* o = &element; o != nullptr; o = o->parent()) {
    chain.push_back(o);
    if ((canvas = o->Get<Canvas>()) != nullptr) break;
  }
  if (canvas == nullptr) return found;
  InterfaceElement e;
  e.view = {canvas->ScaleFor(screenWidth, screenHeight), screenWidth, screenHeight};
  e.rect = e.view.screen();
  // Starts just below the canvas, the chain's last entry, and ends at the element itself; when the
  // element is the canvas, the loop does not run.
  for (size_t i = chain.size() - 1; i-- > 0;) {
    Point2 pivot;
    e.rect = Place(*chain[i], e.rect, pivot);
    Affine2 turn = LocalTurn(*chain[i], pivot);
    if (!turn.identity()) e.toCanvas = e.toCanvas * turn;
  }
  // Starts inside out, so the first corner sets all four sides. A turned element gets the upright
  // box around its corners; top is the smallest y, as pixel rows count downwards.
  PixelRect r{1e30f, 1e30f, -1e30f, -1e30f};
  for (Point2 corner : {Point2{e.rect.left, e.rect.bottom}, Point2{e.rect.right, e.rect.bottom},
                        Point2{e.rect.left, e.rect.top}, Point2{e.rect.right, e.rect.top}}) {
    Point2 p = e.view.ToPixels(e.toCanvas.Apply(corner));
    r.left = std::min(r.left, p.x);
    r.right = std::max(r.right, p.x);
    r.top = std::min(r.top, p.y);
    r.bottom = std::max(r.bottom, p.y);
  }
  found = r;
  return found;
}

}  // namespace host
