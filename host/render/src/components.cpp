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
void MeshRenderer::OnActiveChanged() {
  if (isStatic) engine().Get<Renderer>().StaticChanged();
}

int MeshRenderer::layer() const { return object().layer(); }

bool MeshRenderer::shown() const { return enabled && mesh && object().activeInScene(); }

const Bounds& MeshRenderer::localBounds() const {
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

Bounds MeshRenderer::BoundsUnder(const Mat4& m) const {
  const Bounds& local = localBounds();
  Bounds world;
  if (local.empty()) return world;
  for (int i = 0; i < 8; ++i)
    world.Add(
        m.TransformPoint({i & 1 ? local.max.x : local.min.x, i & 2 ? local.max.y : local.min.y,
                          i & 4 ? local.max.z : local.min.z}));
  return world;
}

void WheelPoseFollower::OnAttached() { engine().Get<Renderer>().Add(*this); }
void WheelPoseFollower::OnDetached() { engine().Get<Renderer>().Remove(*this); }

void WheelPoseFollower::Follow() {
  WheelCollider* w = wheel.get();
  if (w == nullptr) return;
  Vec3 position;
  Quat rotation;
  w->WorldPose(position, rotation);
  object().SetPosition(position);
  object().SetRotation(rotation);
}

}  // namespace host
