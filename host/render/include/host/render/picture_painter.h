#pragma once

#include <functional>
#include <string>
#include <vector>

#include "host/colour.h"
#include "host/ui.h"

namespace host {

// Paints an interface picture by code: shapes with smooth edges laid one over another, in
// picture pixels from the top-left corner (x right, y down). Each shape is a signed distance
// (negative inside) that fades over one pixel at its edge, so icons stay clean at any size
// they are drawn at.
class PicturePainter {
 public:
  PicturePainter(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }

  // A shape from its distance function, limited to the box it can touch (for speed).
  void Fill(const std::function<float(float x, float y)>& distance, Colour colour, float left,
            float top, float right, float bottom);

  void Circle(float cx, float cy, float radius, Colour colour);
  // A band `thickness` wide centred on a circle of `radius`.
  void Ring(float cx, float cy, float radius, float thickness, Colour colour);
  // A part of that band from angle `from` to `to` (degrees, counter-clockwise from the right,
  // as on a dial seen face on).
  void Arc(float cx, float cy, float radius, float thickness, float from, float to, Colour colour);
  void RoundedBox(float left, float top, float right, float bottom, float radius, Colour colour);
  // A stroke with round ends.
  void Line(float x0, float y0, float x1, float y1, float thickness, Colour colour);
  // A filled polygon (any simple one; points in order).
  void Polygon(const std::vector<Point2>& points, Colour colour);

  // The picture; `name` is how error lines call it.
  Picture Finish(std::string name) const;

 private:
  int width_, height_;
  std::vector<float> rgba_;  // premultiplied
};

}  // namespace host
