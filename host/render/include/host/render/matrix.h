#pragma once

#include "host/math.h"

namespace host {

// A 4 x 4 matrix, column-major (m[column * 4 + row]), acting on column vectors.
struct Mat4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  static Mat4 Identity() { return {}; }
  // Scale, then rotation, then translation: an object's local-to-world matrix.
  static Mat4 Compose(Vec3 position, Quat rotation, Vec3 scale);
  // The matrix that takes world points into the view of a camera at `position` with
  // `rotation`: x right, y up, looking down -z (as the clip space expects).
  static Mat4 View(Vec3 position, Quat rotation);
  // Perspective projection; `fov_y_degrees` is the vertical field of view (typical 60),
  // `aspect` width / height, planes in units (typical 0.3 and 1000).
  static Mat4 Perspective(float fov_y_degrees, float aspect, float near_plane, float far_plane);

  // Orthographic projection of the box [-half_width, half_width] x [-half_height, half_height]
  // x [-far_plane, -near_plane] of a view (units).
  static Mat4 Orthographic(float half_width, float half_height, float near_plane, float far_plane);
  // The view of a light shining along `direction` (unit length) from `centre`: x and y across
  // the beam, looking down -z.
  static Mat4 LightView(Vec3 centre, Vec3 direction);

  Mat4 operator*(const Mat4& o) const;
  Vec3 TransformPoint(Vec3 p) const;  // with the perspective divide
  Vec3 TransformDirection(Vec3 d) const;
};

}  // namespace host
