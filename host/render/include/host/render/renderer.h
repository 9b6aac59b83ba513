#pragma once

#include <deque>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "host/image/rgb_image.h"
#include "host/render/camera.h"
#include "host/render/effects.h"
#include "host/render/light.h"
#include "host/render/mesh_renderer.h"
#include "host/render/quality_settings.h"
#include "host/render/render_backend.h"
#include "host/render/render_settings.h"
#include "host/render/screen.h"
#include "host/service.h"

namespace host {

class StrideSwing;
class WheelPoseFollower;

// What the last frame drew, summed over its cameras.
struct RenderStats {
  int cameras = 0;
  int drawCalls = 0;
  long triangles = 0;
  int culled = 0;         // draws skipped by bounds or layers
  int staticBatches = 0;  // merged draws of static geometry in the scene
  int shadowCasters = 0;  // draws into the sun's shadow pictures
};

// The render service: engine.Get<Renderer>(). It draws every enabled camera in the frame's
// render phase on its backend (the none backend until another is set).
class Renderer : public Service {
 public:
  explicit Renderer(Engine& engine);
  ~Renderer() override;

  RenderSettings settings;
  QualitySettings quality;
  Screen screen;
  PointerCursor cursor;
  // Particles and ground marks; the scene's last camera going (a scene load) clears them.
  Effects effects;

  // Replaces the backend; nullptr puts the none backend back.
  void SetBackend(std::unique_ptr<RenderBackend> backend);
  RenderBackend& backend() { return *backend_; }

  const RenderStats& stats() const { return stats_; }
  // Every camera in the scene, enabled or not, in the order they joined.
  const std::vector<Camera*>& cameras() const { return cameras_; }
  // The last picture of `target`, or of the screen; top row first.
  RgbImage ReadBack(const RenderTarget& target) { return backend_->ReadBack(&target); }
  RgbImage ReadBackScreen() { return backend_->ReadBack(nullptr); }
  // The last picture of `target` into `into`, reusing its buffer when it has the target's size.
  void ReadBack(const RenderTarget& target, RgbImage& into) {
    backend_->ReadBackInto(&target, into);
  }
  // Samples a pixel as the graphics system made them (1 without anti-aliasing).
  int Samples(const RenderTarget& target) { return backend_->Samples(&target); }
  int ScreenSamples() { return backend_->Samples(nullptr); }

  // Waits until the graphics system has finished every frame drawn so far.
  void Finish() { backend_->Finish(); }

  // Draws one camera at once (Camera::RenderNow).
  void RenderNow(Camera& camera);

  void OnPhase(FramePhase phase, Engine& engine) override;

  // For the components: they join and leave the renderer as they join and leave the scene.
  void Add(Camera& c);
  void Remove(Camera& c);
  void Add(Light& l);
  void Remove(Light& l);
  void Add(MeshRenderer& r);
  void Remove(MeshRenderer& r);
  // A renderer made static or moving, or its object shown or hidden: it changes lists.
  void Relist(MeshRenderer& r);
  void Add(WheelPoseFollower& f);
  void Remove(WheelPoseFollower& f);
  void Relist(WheelPoseFollower& f);
  void Add(ParticleEmitter& e);
  void Remove(ParticleEmitter& e);
  void Add(TyreMarks& t);
  void Remove(TyreMarks& t);
  void Add(StrideSwing& s);
  void Remove(StrideSwing& s);

 private:
  struct Batch {
    MeshPtr mesh;
    MaterialPtr material;
    int layer;
    Bounds bounds;
  };
  template <class T>
  static void AddSlot(std::vector<T*>& list, T& item);
  template <class T>
  static void RemoveSlot(std::vector<T*>& list, T& item);
  void RenderFrame();
  void DrawCamera(Camera& camera);
  void SyncInterfaceScreen();
  void RebuildStatic();
  bool StaticSetChanged();

  Engine& engine_;
  std::unique_ptr<RenderBackend> backend_;
  RenderStats stats_;
  std::vector<Camera*> cameras_;
  std::vector<Light*> lights_;
  // The static renderers, and the moving ones on objects active in the scene: a frame walks
  // only these, and a moving renderer whose object is hidden costs it nothing.
  std::vector<MeshRenderer*> statics_;
  // A moving renderer with what its frames would otherwise fetch from elsewhere in memory: its
  // object and its mesh's box (kept while the mesh stays the same).
  struct Moving {
    MeshRenderer* renderer;
    const SceneObject* object;
    MeshPtr boxed;  // held, so its address cannot come back as another mesh
    Bounds box;
  };
  std::vector<Moving> moving_;
  std::vector<WheelPoseFollower*> followers_;  // those on objects active in the scene
  std::vector<ParticleEmitter*> emitters_;
  std::vector<TyreMarks*> tyre_marks_;
  std::vector<StrideSwing*> swings_;
  // What the effects look like this frame; the marks are rebuilt only when they change.
  std::deque<MeshPtr> particle_meshes_;  // a deque: draw items point into it
  MeshPtr marks_mesh_;
  uint64_t marks_built_ = ~0ull;
  std::vector<Batch> batches_;
  // What the batches were built from, to notice a static renderer shown, hidden or changed.
  struct StaticState {
    const MeshRenderer* renderer;
    const Mesh* mesh;
    const Material* material;
    bool shown;
  };
  std::vector<StaticState> static_state_;
  bool static_dirty_ = true;
  std::vector<Camera*> order_;  // scratch
  // The moving renderers shown in a view, placed once for the view and the shadows.
  struct Placed {
    const MeshRenderer* renderer;
    Placement placement;
    Bounds bounds;
  };
  std::vector<Placed> placed_;  // scratch
};

}  // namespace host
