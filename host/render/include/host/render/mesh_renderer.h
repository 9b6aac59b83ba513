#pragma once

#include <cstddef>
#include <cstdint>

#include "host/component.h"
#include "host/render/material.h"
#include "host/render/matrix.h"
#include "host/render/mesh.h"

namespace host {

// The world-space box round `local` placed by `model` (a placement without perspective).
Bounds PlacedBounds(const Bounds& local, const Mat4& model);

// Draws a mesh with a material at its object's pose, for the cameras that draw its object's
// layer.
class MeshRenderer : public Component {
 public:
  bool enabled = true;
  MeshPtr mesh;
  MaterialPtr material;
  // Static geometry never moves once it has been drawn; it is shown and hidden only with its
  // object or `enabled`. The renderer merges it with the other static geometry of its
  // material and layer nearby, so a scene of many static parts costs few draw calls.
  bool isStatic() const { return static_; }
  void SetStatic(bool value);
  // A simpler mesh drawn in place of `mesh` where the middle of the renderer's box lies more
  // than `farFrom` from the camera (0: never), for small parts seen by the dozen, such as
  // wheels. The box, and so culling, is `mesh`'s. Static geometry is merged as it is.
  MeshPtr farMesh;
  float farFrom = 0;

  // The layer it is drawn on: its object's.
  int layer() const;
  // The world-space box around the mesh at the object's current pose.
  Bounds worldBounds() const;
  // Shown: enabled, a mesh, and on an object active in the scene.
  bool shown() const;

 protected:
  void OnAttached() override;
  void OnDetached() override;
  void OnActiveChanged() override;

 private:
  friend class Renderer;
  const Bounds& localBounds() const;
  // The world-space box around the mesh placed by `model`.
  Bounds BoundsUnder(const Mat4& model) const;
  mutable MeshPtr bounds_of_;  // held, so its address cannot come back as another mesh
  mutable Bounds local_bounds_;
  bool static_ = false;
  // Where the renderer keeps it: not at all (not in the scene), in no list (moving, on an
  // object not active in the scene), with the static geometry, or with the moving renderers
  // its frames walk; and its place in that list.
  enum class Listed : uint8_t { kNotJoined, kResting, kStatic, kMoving };
  Listed listed_ = Listed::kNotJoined;
  size_t slot_ = 0;
};

}  // namespace host
