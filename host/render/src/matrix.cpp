/*
 * Builds the matrices that place objects, cameras and lights, and applies them to points and
 * directions. Storage is by columns, with element (row, column) at m[column * 4 + row], so
 * translation sits in m[12] to m[14]. The view builders give a space that looks along -z, which
 * the two projections expect, so a full transform is projection * view * model.
 */
#include "host/render/matrix.h"

#include <cmath>

namespace host {

Mat4 Mat4::Compose(Vec3 position, Quat rotation, Vec3 scale) {
  Mat4 r;
  // Columns are the rotated axes, so the matrix agrees with Quat's own rotation.
  Vec3 axes[3] = {rotation * Vec3{scale.x, 0, 0}, rotation * Vec3{0, scale.y, 0},
                  rotation * Vec3{0, 0, scale.z}};
  for (int c = 0; c < 3; ++c) {
    r.m[c * 4 + 0] = axes[c].x;
    r.m[c * 4 + 1] = axes[c].y;
    r.m[c * 4 + 2] = axes[c].z;
    r.m[c * 4 + 3] = 0;
  }
  r.m[12] = position.x;
  r.m[13] = position.y;
  r.m[14] = position.z;
  r.m[15] = 1;
  return r;
}

Mat4 Mat4::View(Vec3 position, Quat rotation) {
  // The inverse of the camera's rigid pose, then z turned round: the host looks along +z,
  // clip space along -z.
  Quat inv = rotation.Inverse();
  Vec3 axes[3] = {inv * Vec3::Right(), inv * Vec3::Up(), inv * Vec3::Forward()};
  Vec3 t = inv * (-position);
  // The bottom row is not written below, so this relies on a new Mat4 starting with 0, 0, 0, 1
  // there.
  Mat4 r;
  for (int c = 0; c < 3; ++c) {
    r.m[c * 4 + 0] = axes[c].x;
    r.m[c * 4 + 1] = axes[c].y;
    r.m[c * 4 + 2] = -axes[c].z;
  }
  r.m[12] = t.x;
  r.m[13] = t.y;
  r.m[14] = -t.z;
  return r;
}

Mat4 Mat4::Perspective(float fov_y_degrees, float aspect, float near_plane, float far_plane) {
  float f = 1.0f / std::tan(fov_y_degrees * kDegToRad * 0.5f);
  Mat4 r;
  r.m[0] = f / aspect;
  r.m[5] = f;
  // Maps view z of -near_plane to -1 and -far_plane to 1 after the divide by w = -z. With planes 1
  // and 3, m[10] is -2 and m[14] is -3, so z = -3 gives 3 / 3 = 1.
  r.m[10] = (far_plane + near_plane) / (near_plane - far_plane);
  r.m[11] = -1;
  r.m[14] = 2 * far_plane * near_plane / (near_plane - far_plane);
  r.m[15] = 0;
  return r;
}

Mat4 Mat4::Orthographic(float half_width, float half_height, float near_plane, float far_plane) {
  Mat4 r;
  r.m[0] = 1 / half_width;
  r.m[5] = 1 / half_height;
  r.m[10] = -2 / (far_plane - near_plane);
  r.m[14] = -(far_plane + near_plane) / (far_plane - near_plane);
  return r;
}

Mat4 Mat4::LightView(Vec3 centre, Vec3 direction) {
  Vec3 d = Normalized(direction);
  // Any up that is not along the beam.
  Vec3 up_hint = std::abs(d.y) > 0.99f ? Vec3{0, 0, 1} : Vec3::Up();
  Vec3 right = Normalized(Cross(d, up_hint));
  // right and d are unit length and perpendicular, so this needs no normalising.
  Vec3 up = Cross(right, d);
  Vec3 back = -d;
  Mat4 r;
  const Vec3 axes[3] = {right, up, back};
  for (int row = 0; row < 3; ++row) {
    r.m[0 * 4 + row] = axes[row].x;
    r.m[1 * 4 + row] = axes[row].y;
    r.m[2 * 4 + row] = axes[row].z;
    r.m[3 * 4 + row] = -Dot(axes[row], centre);
  }
  return r;
}

Mat4 Mat4::operator*(const Mat4& o) const {
  Mat4 r;
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      float s = 0;
      // Vectors are columns, so the product applies o first, then this matrix.
      for (int k = 0; k < 4; ++k) s += m[k * 4 + row] * o.m[c * 4 + k];
      r.m[c * 4 + row] = s;
    }
  return r;
}

Vec3 Mat4::TransformPoint(Vec3 p) const {
  float x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
  float y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
  float z = m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14];
  float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
  // A w of zero has no finite point, so the coordinates are returned undivided.
  if (w != 0 && w != 1) return {x / w, y / w, z / w};
  return {x, y, z};
}

Vec3 Mat4::TransformDirection(Vec3 d) const {
  return {m[0] * d.x + m[4] * d.y + m[8] * d.z, m[1] * d.x + m[5] * d.y + m[9] * d.z,
          m[2] * d.x + m[6] * d.y + m[10] * d.z};
}

}  // namespace host
