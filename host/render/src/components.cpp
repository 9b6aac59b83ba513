/*
 * Ties cameras, lights, mesh renderers and wheel followers to the engine's Renderer: each joins it
 * when attached and leaves it when detached. Mesh renderers and wheel followers also ask to be
 * relisted when their object is shown or hidden. The bounds methods build on one another: the
 * mesh's own box is cached, then placed in the world by a matrix.
 */
#include <cmath>
#include <utility>

#include "host/engine.h"
#include "host/render/camera.h"
#include "host/render/light.h"
#include "host/render/mesh_renderer.h"
#include "host/render/renderer.h"
#include "host/render/wheel_pose_follower.h"

namespace host {

void Camera::OnAttached() { engine().Get<Renderer>().Add(*this); }
void Camera::OnDetached() { engine().Get<Renderer>().Remove(*this); }
void Camera::RenderNow() { engine().Get<Renderer>().RenderNow(*this); }

void Light::OnAttached() { engine().Get<Renderer>().Add(*this); }
void Light::OnDetached() { engine().Get<Renderer>().Remove(*this); }

void MeshRenderer::OnAttached() { engine().Get<Renderer>().Add(*this); }
void MeshRenderer::OnDetached() { engine().Get<Renderer>().Remove(*this); }
void MeshRenderer::OnActiveChanged() { engine().Get<Renderer>().Relist(*this); }

void MeshRenderer::SetStatic(bool value) {
  if (static_ == value) return;
  static_ = value;
  // One that has not joined yet is in no list, so only the flag changes.
  if (listed_ != Listed::kNotJoined) engine().Get<Renderer>().Relist(*this);
}

int MeshRenderer::layer() const { return object().layer(); }

bool MeshRenderer::shown() const { return enabled && mesh && object().activeInScene(); }

const Bounds& MeshRenderer::localBounds() const {
  // The box is worked out again only when another mesh is set.
  if (bounds_of_ != mesh) {
    local_bounds_ = mesh ? mesh->LocalBounds() : Bounds{};
    bounds_of_ = mesh;
  }
  return local_bounds_;
}

Bounds MeshRenderer::worldBounds() const {
  if (localBounds().empty()) return {};
  return BoundsUnder(
      Mat4::Compose(object().position(), object().rotation(), object().worldScale()));
}

Bounds MeshRenderer::BoundsUnder(const Mat4& m) const { return PlacedBounds(localBounds(), m); }

// `m` places without perspective (Mat4::Compose): the box round the eight placed corners is the
// placed centre with the half-size spread over each world axis by the matrix's magnitudes.
Bounds PlacedBounds(const Bounds& local, const Mat4& m) {
  if (local.empty()) return {};
  const Vec3 c = local.centre(), e = local.extents();
  // Half-sizes (2, 1, 0.5) turned 90 degrees about y become (0.5, 1, 2); turned 45 degrees, x gets
  // 0.707 * 2 + 0.707 * 0.5, about 1.77. Signed terms could cancel and leave the box too small.
  auto along = [&](int r) {  // the centre and the half-size along world axis r
    return std::pair{m.m[r] * c.x + m.m[4 + r] * c.y + m.m[8 + r] * c.z + m.m[12 + r],
                     std::abs(m.m[r]) * e.x + std::abs(m.m[4 + r]) * e.y +
                         std::abs(m.m[8 + r]) * e.z};
  };
  const auto [cx, hx] = along(0);
  const auto [cy, hy] = along(1);
  const auto [cz, hz] = along(2);
  const Vec3 centre{cx, cy, cz}, half{hx, hy, hz};
  return {centre - half, centre + half};
}

void WheelPoseFollower::OnAttached() { engine().Get<Renderer>().Add(*this); }
void WheelPoseFollower::OnDetached() { engine().Get<Renderer>().Remove(*this); }
void WheelPoseFollower::OnActiveChanged() { engine().Get<Renderer>().Relist(*this); }

void WheelPoseFollower::Follow() {
  WheelCollider* w = wheel.get();
  // Without a wheel the object stays where it is.
  if (w == nullptr) return;
  Vec3 position;
  Quat rotation;
  w->WorldPose(position, rotation);
  object().SetPosition(position);
  object().SetRotation(rotation);
}

}  // namespace host
