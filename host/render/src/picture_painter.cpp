/*
 * Paints antialiased shapes on the CPU into a buffer of float pixels. Each shape method builds a
 * distance function, negative inside the shape, and a bounding box, and hands both to Fill, which
 * turns distance into coverage and blends the colour over what is there, so later shapes lie on
 * top of earlier ones. Colour is held multiplied by alpha until Finish divides it out and writes
 * bytes.
 */
#include "host/render/picture_painter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

namespace host {
namespace {

// Clamping t to 0..1 measures points past an end to that end, which gives lines round caps. A
// segment of no length takes t = 0, the distance to its one point, and avoids dividing by zero.
float SegmentDistance(float px, float py, float ax, float ay, float bx, float by) {
  float dx = bx - ax, dy = by - ay;
  float len2 = dx * dx + dy * dy;
  float t = len2 > 0 ? std::clamp(((px - ax) * dx + (py - ay) * dy) / len2, 0.0f, 1.0f) : 0.0f;
  return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

constexpr float kPi = 3.14159265358979f;

}  // namespace

// Sides below 1 are raised to 1, and the buffer starts fully transparent. It is sized from width_
// and height_, so those must be declared before it.
PicturePainter::PicturePainter(int width, int height)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      rgba_(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0.0f) {}

void PicturePainter::Fill(const std::function<float(float, float)>& distance, Colour colour,
                          float left, float top, float right, float bottom) {
  // The soft edge reaches half a pixel outside the shape, so the box gets a pixel of margin; it is
  // then cut to the picture, so shapes may hang over the border.
  int x0 = std::max(0, static_cast<int>(std::floor(left)) - 1);
  int y0 = std::max(0, static_cast<int>(std::floor(top)) - 1);
  int x1 = std::min(width_, static_cast<int>(std::ceil(right)) + 1);
  int y1 = std::min(height_, static_cast<int>(std::ceil(bottom)) + 1);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      float d = distance(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
      // Coverage falls from 1 to 0 across one pixel at the edge, measured from the pixel's centre:
      // d = -0.5 gives 1, d = 0 gives 0.5, d = 0.5 gives 0, each times the colour's alpha.
      float cover = std::clamp(0.5f - d, 0.0f, 1.0f) * colour.a;
      if (cover <= 0) continue;
      float* p =
          &rgba_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) *
                 4];
      // Half-covered red on an empty pixel stores red 0.5 and alpha 0.5; Finish divides them back
      // to full red, so edges do not darken.
      p[0] = colour.r * cover + p[0] * (1 - cover);
      p[1] = colour.g * cover + p[1] * (1 - cover);
      p[2] = colour.b * cover + p[2] * (1 - cover);
      p[3] = cover + p[3] * (1 - cover);
    }
}

void PicturePainter::Circle(float cx, float cy, float radius, Colour colour) {
  Fill([=](float x, float y) { return std::hypot(x - cx, y - cy) - radius; }, colour, cx - radius,
       cy - radius, cx + radius, cy + radius);
}

void PicturePainter::Ring(float cx, float cy, float radius, float thickness, Colour colour) {
  float half = thickness * 0.5f, r = radius + half;
  Fill([=](float x, float y) { return std::abs(std::hypot(x - cx, y - cy) - radius) - half; },
       colour, cx - r, cy - r, cx + r, cy + r);
}

// Angles are in degrees, counter-clockwise from the right, and may come in either order.
void PicturePainter::Arc(float cx, float cy, float radius, float thickness, float from, float to,
                         Colour colour) {
  float half = thickness * 0.5f, r = radius + half;
  float a0 = std::min(from, to) * kPi / 180, a1 = std::max(from, to) * kPi / 180;
  float mid = (a0 + a1) * 0.5f, span = (a1 - a0) * 0.5f;
  Fill(
      [=](float x, float y) {
        float dx = x - cx, dy = cy - y;  // y up, as angles count
        float band = std::abs(std::hypot(dx, dy) - radius) - half;
        // Angle from the arc's middle, folded into [-pi, pi].
        float a = std::atan2(dy, dx) - mid;
        // For an arc from 170 to 190 degrees, a point at -175 is -355 from the middle; folded,
        // that is 5, within the span of 10.
        a = std::remainder(a, 2 * kPi);
        if (std::abs(a) <= span) return band;
        // Beyond an end: the distance to that end's cut, along the band.
        float end = mid + (a > 0 ? span : -span);
        float ex = cx + radius * std::cos(end), ey = cy - radius * std::sin(end);
        float along = std::hypot(x - ex, y - ey);
        return std::max(band, along - half);
      },
      colour, cx - r, cy - r, cx + r, cy + r);
}

void PicturePainter::RoundedBox(float left, float top, float right, float bottom, float radius,
                                Colour colour) {
  float cx = (left + right) * 0.5f, cy = (top + bottom) * 0.5f;
  float hw = (right - left) * 0.5f, hh = (bottom - top) * 0.5f;
  // A radius over half the shorter side would make the corners overlap; at the cap that side
  // becomes a half circle.
  radius = std::min({radius, hw, hh});
  Fill(
      [=](float x, float y) {
        // By symmetry one corner serves for all four. In a 20 by 10 box with radius 4, the middle
        // of the right side gives q = (4, -1) and distance 4 + 0 - 4 = 0, on the edge.
        float qx = std::abs(x - cx) - hw + radius, qy = std::abs(y - cy) - hh + radius;
        return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) +
               std::min(std::max(qx, qy), 0.0f) - radius;
      },
      colour, left, top, right, bottom);
}

void PicturePainter::Line(float x0, float y0, float x1, float y1, float thickness, Colour colour) {
  float half = thickness * 0.5f;
  Fill([=](float x, float y) { return SegmentDistance(x, y, x0, y0, x1, y1) - half; }, colour,
       std::min(x0, x1) - half, std::min(y0, y1) - half, std::max(x0, x1) + half,
       std::max(y0, y1) + half);
}

void PicturePainter::Polygon(const std::vector<Point2>& points, Colour colour) {
  if (points.size() < 3) return;
  float left = points[0].x, right = left, top = points[0].y, bottom = top;
  for (Point2 p : points) {
    left = std::min(left, p.x);
    right = std::max(right, p.x);
    top = std::min(top, p.y);
    bottom = std::max(bottom, p.y);
  }
  Fill(
      [&points](float x, float y) {
        float d = 1e30f;
        bool inside = false;
        // Starting j at the last point includes the closing edge, so callers need not repeat the
        // first point.
        for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
          const Point2 a = points[j], b = points[i];
          d = std::min(d, SegmentDistance(x, y, a.x, a.y, b.x, b.y));
          // Each crossing to the right of the point flips inside, so overlapping parts follow the
          // even-odd rule. The first test also skips level edges, which keeps the divisor from
          // being zero.
          if ((b.y > y) != (a.y > y) && x < (a.x - b.x) * (y - b.y) / (a.y - b.y) + b.x)
            inside = !inside;
        }
        return inside ? -d : d;
      },
      colour, left, top, right, bottom);
}

Picture PicturePainter::Finish(std::string name) const {
  auto bytes = std::make_shared<std::vector<std::uint8_t>>(rgba_.size());
  for (size_t i = 0; i < rgba_.size(); i += 4) {
    float a = rgba_[i + 3];
    for (size_t k = 0; k < 3; ++k) {
      // An untouched pixel has alpha 0 and becomes transparent black instead of dividing by zero.
      float straight = a > 0 ? rgba_[i + k] / a : 0.0f;
      (*bytes)[i + k] =
          static_cast<std::uint8_t>(std::lround(std::clamp(straight, 0.0f, 1.0f) * 255));
    }
    (*bytes)[i + 3] = static_cast<std::uint8_t>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255));
  }
  Picture p;
  p.name = std::move(name);
  p.width = width_;
  p.height = height_;
  p.rgba = std::move(bytes);
  return p;
}

}  // namespace host
