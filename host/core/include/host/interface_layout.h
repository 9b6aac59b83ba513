#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "host/colour.h"
#include "host/service.h"
#include "host/ui.h"

namespace host {

class Engine;
class SceneObject;

// A rectangle in canvas units (y up).
struct CanvasRect {
  float left = 0, bottom = 0, right = 0, top = 0;
  float width() const { return right - left; }
  float height() const { return top - bottom; }
  // The point at `fraction` of the rectangle (0, 0 bottom-left; 1, 1 top-right).
  Point2 At(Point2 fraction) const {
    return {left + fraction.x * width(), bottom + fraction.y * height()};
  }
  bool Contains(Point2 p) const { return p.x >= left && p.x < right && p.y >= bottom && p.y < top; }
};

// A rectangle on the screen in pixels: x right, y down from the top-left corner.
struct PixelRect {
  float left = 0, top = 0, right = 0, bottom = 0;
  float width() const { return right - left; }
  float height() const { return bottom - top; }
  float centreX() const { return (left + right) * 0.5f; }
  float centreY() const { return (top + bottom) * 0.5f; }
};

// An affine map of the plane: x' = a x + c y + tx, y' = b x + d y + ty.
struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  Point2 Apply(Point2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Affine2 operator*(const Affine2& o) const;  // this after o
  // False for a map that flattens the plane (a scale of 0).
  bool Inverse(Affine2& out) const;
  bool identity() const { return a == 1 && b == 0 && c == 0 && d == 1 && tx == 0 && ty == 0; }
};

// How one canvas sits on a screen of `width` x `height` pixels.
struct CanvasView {
  float scale = 1;  // pixels per canvas unit
  int width = 0, height = 0;
  Point2 ToPixels(Point2 canvas) const {
    return {width * 0.5f + canvas.x * scale, height * 0.5f - canvas.y * scale};
  }
  Point2 ToCanvas(float x, float y) const {
    return {(x - width * 0.5f) / scale, (height * 0.5f - y) / scale};
  }
  // The whole screen in canvas units.
  CanvasRect screen() const;
};

// One element as the interface walk meets it.
struct InterfaceElement {
  const SceneObject* object = nullptr;
  const Canvas* canvas = nullptr;
  CanvasView view;
  CanvasRect rect;       // in the element's own space: toCanvas maps it onto the canvas
  Affine2 toCanvas;      // the turns and scales of the element and its parents about their pivots
  float alpha = 1;       // the product of the group alphas on it and above it
  Colour tint;           // the product of the button tints on it and above it
  bool hittable = true;  // no group on it or above it lets hits through
};

// The interface's bookkeeping: the screen it is laid out on and the canvases of the scene.
// engine.Get<Interface>(); the renderer keeps the screen size up to date.
class Interface : public Service {
 public:
  // The screen in pixels, as the renderer last saw it (its default until then).
  int screenWidth = 1280;
  int screenHeight = 720;

  // Calls `visit` for each active element of every canvas in drawing order: canvases by rising
  // order, then parents before their children and children in order, so that what is visited
  // later draws on top.
  void Walk(const std::function<void(const InterfaceElement&)>& visit) const;
  // The topmost element under pixel (x, y) that catches hits (an image that does, or a button),
  // or nullptr. Inactive objects and the subtrees of groups that block no hits are passed over.
  SceneObject* HitTest(float x, float y) const;
  // Where `element` lies on the screen now (the bounds of its corners), or nothing for an
  // object that is not under a canvas.
  std::optional<PixelRect> ScreenRectOf(const SceneObject& element) const;

  // For the Canvas component.
  void Add(Canvas& canvas) { canvases_.push_back(&canvas); }
  void Remove(Canvas& canvas);

 private:
  std::vector<Canvas*> canvases_;
};

}  // namespace host
