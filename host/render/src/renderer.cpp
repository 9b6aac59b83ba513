#include "host/render/renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "host/engine.h"
#include "host/interface_layout.h"
#include "host/render/interface_pass.h"
#include "host/render/stride_swing.h"
#include "host/render/wheel_pose_follower.h"

namespace host {
namespace {

// Static geometry is merged per material, layer and square cell of this many units, so that
// merged draws can still be culled.
constexpr float kCellSize = 160;

// Texels across the sun's shadow picture (the backend makes it this size).
constexpr float kShadowTexels = kShadowMapSize;

// The six planes of a view-projection matrix, each (a, b, c, d) with the inside positive.
struct Frustum {
  float planes[6][4];

  explicit Frustum(const Mat4& vp) {
    auto row = [&](int r, int c) { return vp.m[c * 4 + r]; };
    for (int i = 0; i < 6; ++i) {
      int axis = i / 2;
      float sign = i % 2 == 0 ? 1.0f : -1.0f;
      for (int c = 0; c < 4; ++c) planes[i][c] = row(3, c) + sign * row(axis, c);
    }
  }
  bool Sees(const Bounds& b) const {
    for (const auto& p : planes) {
      // The corner farthest along the plane's normal.
      float x = p[0] >= 0 ? b.max.x : b.min.x;
      float y = p[1] >= 0 ? b.max.y : b.min.y;
      float z = p[2] >= 0 ? b.max.z : b.min.z;
      if (p[0] * x + p[1] * y + p[2] * z + p[3] < 0) return false;
    }
    return true;
  }
};

void NormalMatrix(Quat rotation, Vec3 scale, float out[9]) {
  auto inv = [](float s) { return std::abs(s) > 1e-8f ? 1.0f / s : 0.0f; };
  Vec3 cols[3] = {rotation * Vec3{inv(scale.x), 0, 0}, rotation * Vec3{0, inv(scale.y), 0},
                  rotation * Vec3{0, 0, inv(scale.z)}};
  for (int c = 0; c < 3; ++c) {
    out[c * 3 + 0] = cols[c].x;
    out[c * 3 + 1] = cols[c].y;
    out[c * 3 + 2] = cols[c].z;
  }
}

// What is drawn as it is in the world (the static batches, the effects).
const Placement kInTheWorld{Mat4::Identity(), {1, 0, 0, 0, 1, 0, 0, 0, 1}};

// The effects' paints: smoke and spray, flames, marks on the ground.
const MaterialPtr& EffectPaint(int which) {
  static const std::array<MaterialPtr, 3> paints = [] {
    auto soft = std::make_shared<Material>(), glow = std::make_shared<Material>(),
         marks = std::make_shared<Material>();
    for (auto& m : {soft, glow, marks}) m->transparent = true;
    soft->lit = glow->lit = false;
    return std::array<MaterialPtr, 3>{soft, glow, marks};
  }();
  return paints[static_cast<size_t>(which)];
}

float Brightness(const Light& l) { return (l.colour.r + l.colour.g + l.colour.b) * l.intensity; }

}  // namespace

template <class T>
void Renderer::AddSlot(std::vector<T*>& list, T& item) {
  item.slot_ = list.size();
  list.push_back(&item);
}

// Swaps the last entry into the hole: a scene of thousands of renderers leaves in linear time.
template <class T>
void Renderer::RemoveSlot(std::vector<T*>& list, T& item) {
  size_t i = item.slot_;
  if (i >= list.size() || list[i] != &item) return;
  list[i] = list.back();
  list[i]->slot_ = i;
  list.pop_back();
}

Renderer::Renderer(Engine& engine) : engine_(engine), backend_(MakeNoneBackend()) {
  SyncInterfaceScreen();
}

// Hit-testing lays the interface out on the screen the renderer draws.
void Renderer::SyncInterfaceScreen() {
  Interface& ui = engine_.Get<Interface>();
  ui.screenWidth = screen.width();
  ui.screenHeight = screen.height();
}
Renderer::~Renderer() = default;

void Renderer::SetBackend(std::unique_ptr<RenderBackend> backend) {
  backend_ = backend ? std::move(backend) : MakeNoneBackend();
}

void Renderer::Add(Camera& c) { cameras_.push_back(&c); }
void Renderer::Remove(Camera& c) {
  std::erase(cameras_, &c);
  if (cameras_.empty()) effects.Clear();
}
void Renderer::Add(Light& l) { AddSlot(lights_, l); }
void Renderer::Remove(Light& l) { RemoveSlot(lights_, l); }
// A moving renderer joining (a traffic car) leaves the static batches as they are.
void Renderer::Add(MeshRenderer& r) {
  r.listed_ = MeshRenderer::Listed::kResting;  // a copy's list is its original's
  Relist(r);
}
void Renderer::Remove(MeshRenderer& r) {
  if (r.listed_ == MeshRenderer::Listed::kStatic) {
    RemoveSlot(statics_, r);
    static_dirty_ = true;
  }
  if (r.listed_ == MeshRenderer::Listed::kMoving) {
    moving_[r.slot_] = std::move(moving_.back());
    moving_[r.slot_].renderer->slot_ = r.slot_;
    moving_.pop_back();
  }
  r.listed_ = MeshRenderer::Listed::kNotJoined;
}
void Renderer::Relist(MeshRenderer& r) {
  using Listed = MeshRenderer::Listed;
  const Listed now = r.static_                     ? Listed::kStatic
                     : r.object().activeInScene() ? Listed::kMoving
                                                  : Listed::kResting;
  // A static renderer shown or hidden with its object changes the batches.
  if (now == Listed::kStatic || r.listed_ == Listed::kStatic) static_dirty_ = true;
  if (now == r.listed_) return;
  Remove(r);
  if (now == Listed::kStatic) AddSlot(statics_, r);
  if (now == Listed::kMoving) {
    r.slot_ = moving_.size();
    moving_.push_back({&r, &r.object(), nullptr, {}});
  }
  r.listed_ = now;
}
// A follower on a hidden object (a car kind's template) costs a frame nothing.
void Renderer::Add(WheelPoseFollower& f) {
  f.listed_ = false;  // a copy's is its original's
  Relist(f);
}
void Renderer::Remove(WheelPoseFollower& f) {
  if (f.listed_) RemoveSlot(followers_, f);
  f.listed_ = false;
}
void Renderer::Relist(WheelPoseFollower& f) {
  const bool now = f.object().activeInScene();
  if (now == f.listed_) return;
  if (now)
    AddSlot(followers_, f);
  else
    RemoveSlot(followers_, f);
  f.listed_ = now;
}
void Renderer::Add(ParticleEmitter& e) { emitters_.push_back(&e); }
void Renderer::Remove(ParticleEmitter& e) { std::erase(emitters_, &e); }
void Renderer::Add(TyreMarks& t) { tyre_marks_.push_back(&t); }
void Renderer::Add(StrideSwing& s) { swings_.push_back(&s); }
void Renderer::Remove(StrideSwing& s) { std::erase(swings_, &s); }
void Renderer::Remove(TyreMarks& t) { std::erase(tyre_marks_, &t); }

void Renderer::OnPhase(FramePhase phase, Engine&) {
  if (phase == FramePhase::kRender) RenderFrame();
  // The pointer belongs to the scene that asked for it: a new scene starts with it shown and
  // free, and hides or locks it again if it wants to.
  if (phase == FramePhase::kSceneLoad) cursor = PointerCursor{};
}

void Renderer::RenderFrame() {
  stats_ = RenderStats{};
  for (WheelPoseFollower* f : followers_) f->Follow();
  const float step = engine_.time().frameTime;
  for (StrideSwing* s : swings_) s->Update(step);
  for (TyreMarks* t : tyre_marks_) t->Update(step);
  for (ParticleEmitter* e : emitters_) e->Update(step);
  effects.Step(step);
  particle_meshes_.clear();
  if (static_dirty_ || StaticSetChanged()) RebuildStatic();
  stats_.staticBatches = static_cast<int>(batches_.size());
  backend_->BeginFrame(quality, screen);
  order_.clear();
  for (Camera* c : cameras_)
    if (c->enabled && c->object().activeInScene()) order_.push_back(c);
  // Equal depths keep the order the cameras joined the scene, so a frame is reproducible.
  std::stable_sort(order_.begin(), order_.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  for (Camera* c : order_) DrawCamera(*c);
  SyncInterfaceScreen();
  if (backend_->DrawsInterface()) engine_.Get<InterfacePass>().Draw(*backend_);
  backend_->EndFrame();
}

void Renderer::RenderNow(Camera& camera) {
  if (static_dirty_ || StaticSetChanged()) RebuildStatic();
  backend_->BeginFrame(quality, screen);
  DrawCamera(camera);
}

bool Renderer::StaticSetChanged() {
  size_t k = 0;
  for (const MeshRenderer* r : statics_) {
    if (k >= static_state_.size()) return true;
    const StaticState& s = static_state_[k++];
    if (s.renderer != r || s.mesh != r->mesh.get() || s.material != r->material.get() ||
        s.shown != r->shown())
      return true;
  }
  return k != static_state_.size();
}

void Renderer::RebuildStatic() {
  static_dirty_ = false;
  static_state_.clear();
  batches_.clear();
  struct Key {
    const Material* material;
    int layer;
    int cx, cz;
    bool operator<(const Key& o) const {
      return std::tie(material, layer, cx, cz) < std::tie(o.material, o.layer, o.cx, o.cz);
    }
  };
  struct Building {
    std::shared_ptr<Mesh> mesh;
    MaterialPtr material;
    int layer;
  };
  std::map<Key, Building> cells;
  for (const MeshRenderer* r : statics_) {
    bool shown = r->shown() && r->material;
    static_state_.push_back({r, r->mesh.get(), r->material.get(), shown});
    if (!shown) continue;
    const Mesh& src = *r->mesh;
    const SceneObject& o = r->object();
    Mat4 m = Mat4::Compose(o.position(), o.rotation(), o.worldScale());
    float nm[9];
    NormalMatrix(o.rotation(), o.worldScale(), nm);
    // A part that fits in a cell goes whole to the cell of its middle; a larger one (the
    // ground) is split by triangles, so that each piece can be culled on its own.
    Bounds world = r->worldBounds();
    bool whole = std::max(world.max.x - world.min.x, world.max.z - world.min.z) <= kCellSize;
    for (size_t t = 0; t + 2 < src.indices.size(); t += 3) {
      Vec3 p[3];
      for (int k = 0; k < 3; ++k) p[k] = m.TransformPoint(src.positions[src.indices[t + k]]);
      Vec3 c = whole ? world.centre() : (p[0] + p[1] + p[2]) / 3.0f;
      Key key{r->material.get(), r->layer(), static_cast<int>(std::floor(c.x / kCellSize)),
              static_cast<int>(std::floor(c.z / kCellSize))};
      Building& b = cells[key];
      if (!b.mesh) {
        b.mesh = std::make_shared<Mesh>();
        b.material = r->material;
        b.layer = r->layer();
      }
      Mesh& dst = *b.mesh;
      for (int k = 0; k < 3; ++k) {
        uint32_t i = src.indices[t + k];
        dst.indices.push_back(static_cast<uint32_t>(dst.positions.size()));
        dst.positions.push_back(p[k]);
        Vec3 n = i < src.normals.size() ? src.normals[i] : Vec3::Up();
        dst.normals.push_back(Normalized({nm[0] * n.x + nm[3] * n.y + nm[6] * n.z,
                                          nm[1] * n.x + nm[4] * n.y + nm[7] * n.z,
                                          nm[2] * n.x + nm[5] * n.y + nm[8] * n.z}));
        dst.colours.push_back(i < src.colours.size() ? src.colours[i] : Colour::White());
        dst.texcoords.push_back(i < src.texcoords.size() ? src.texcoords[i] : Vec2{});
      }
    }
  }
  for (auto& [key, b] : cells) {
    Bounds bounds = b.mesh->LocalBounds();
    batches_.push_back({std::move(b.mesh), std::move(b.material), b.layer, bounds});
  }
}

void Renderer::DrawCamera(Camera& camera) {
  const SceneObject& eye_object = camera.object();
  RenderView view;
  view.target = &camera.target;
  view.clearMode = camera.clearMode;
  view.clearColour = camera.clearColour;
  view.settings = &settings;
  view.eye = eye_object.position();
  int w = camera.target ? camera.target->width() : screen.width();
  int h = camera.target ? camera.target->height() : screen.height();
  float aspect = h > 0 ? static_cast<float>(w) / static_cast<float>(h) : 1.0f;
  view.view = Mat4::View(view.eye, eye_object.rotation());
  view.projection =
      Mat4::Perspective(camera.fieldOfView, aspect, camera.nearPlane, camera.farPlane);
  Frustum frustum(view.projection * view.view);

  const Light* sun = nullptr;
  std::vector<std::pair<float, const Light*>> lamps;
  for (const Light* l : lights_) {
    if (!l->enabled || !l->object().activeInScene()) continue;
    if (l->kind == LightKind::kDirectional) {
      if (sun == nullptr || Brightness(*l) > Brightness(*sun)) sun = l;
    } else {
      lamps.push_back({Distance(l->object().position(), view.eye), l});
    }
  }
  if (sun) {
    view.hasSun = true;
    view.sunDirection = Normalized(sun->object().forward());
    view.sunColour = sun->colour * sun->intensity;
  }
  std::sort(lamps.begin(), lamps.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  for (size_t i = 0; i < lamps.size() && i < 4; ++i) {
    const Light& l = *lamps[i].second;
    view.pointLights.push_back({l.object().position(), l.colour * l.intensity, l.range});
  }

  view.time = static_cast<float>(engine_.time().time);
  uint32_t mask = camera.drawnLayers;
  // In the world as they are (the batches, the effects).
  auto add = [&](std::vector<DrawItem>& to, const MeshPtr& mesh, const MaterialPtr& material,
                 const Bounds& bounds) {
    to.push_back({&mesh, &material, &kInTheWorld, Distance(bounds.centre(), view.eye)});
  };
  auto add_placed = [&](std::vector<DrawItem>& to, const Placed& p) {
    const MeshRenderer& r = *p.renderer;
    const float distance = Distance(p.bounds.centre(), view.eye);
    const bool far = r.farMesh && r.farFrom > 0 && distance > r.farFrom;
    to.push_back({far ? &r.farMesh : &r.mesh, &r.material, &p.placement, distance});
  };
  for (const Batch& b : batches_) {
    if (!(mask & LayerBit(b.layer)) || !frustum.Sees(b.bounds)) {
      ++stats_.culled;
      continue;
    }
    add(view.items, b.mesh, b.material, b.bounds);
  }
  // Each moving renderer's pose is worked out once (its object's parents walked once) for the
  // view and the shadows both.
  placed_.clear();
  for (Moving& m : moving_) {
    const MeshRenderer* r = m.renderer;
    if (!r->enabled || !r->mesh || !r->material) continue;
    const SceneObject& o = *m.object;
    if (!(mask & LayerBit(o.layer()))) {
      ++stats_.culled;
      continue;
    }
    if (m.boxed != r->mesh) {
      m.boxed = r->mesh;
      m.box = r->mesh->LocalBounds();
    }
    const Quat rotation = o.rotation();
    const Vec3 scale = o.worldScale();
    Placed& p = placed_.emplace_back();
    p.renderer = r;
    p.placement.model = Mat4::Compose(o.position(), rotation, scale);
    NormalMatrix(rotation, scale, p.placement.normalMatrix);
    p.bounds = PlacedBounds(m.box, p.placement.model);
  }
  for (const Placed& p : placed_) {
    if (!frustum.Sees(p.bounds)) {
      ++stats_.culled;
      continue;
    }
    add_placed(view.items, p);
  }
  // The effects: particles face this camera; the marks lie on the ground.
  if (effects.particleCount() > 0) {
    auto soft = std::make_shared<Mesh>(), glowing = std::make_shared<Mesh>();
    effects.BuildParticles(view.eye, eye_object.right(), eye_object.up(), *soft, *glowing);
    for (auto [mesh, paint] : {std::pair{soft, 0}, std::pair{glowing, 1}}) {
      if (mesh->indices.empty()) continue;
      particle_meshes_.push_back(mesh);
      const Bounds bounds = mesh->LocalBounds();
      if (frustum.Sees(bounds))
        add(view.items, particle_meshes_.back(), EffectPaint(paint), bounds);
    }
  }
  if (effects.markCount() > 0) {
    if (marks_built_ != effects.marksVersion() || !marks_mesh_) {
      auto mesh = std::make_shared<Mesh>();
      effects.BuildMarks(*mesh);
      marks_mesh_ = mesh;
      marks_built_ = effects.marksVersion();
    }
    const Bounds bounds = marks_mesh_->LocalBounds();
    if (frustum.Sees(bounds)) add(view.items, marks_mesh_, EffectPaint(2), bounds);
  }

  // Opaque by material, then mesh: the backend changes state only where a run ends. The
  // see-through after them, farthest first, so that each blends over what lies behind it.
  auto see_through = [](const DrawItem& i) { return (*i.material)->transparent; };
  auto opaque_end = std::stable_partition(view.items.begin(), view.items.end(),
                                          [&](const DrawItem& i) { return !see_through(i); });
  std::sort(view.items.begin(), opaque_end, [](const DrawItem& a, const DrawItem& b) {
    if (a.material->get() != b.material->get()) return a.material->get() < b.material->get();
    return a.mesh->get() < b.mesh->get();
  });
  std::stable_sort(opaque_end, view.items.end(),
                   [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });

  if (sun && settings.shadows && settings.shadowDistance > 0) {
    // A square of the ground round a point ahead of the eye, seen along the sun. Its middle
    // moves in whole texels of the shadow picture, so that edges do not crawl as the camera
    // moves.
    const float reach = settings.shadowDistance;
    Vec3 ahead = eye_object.forward();
    ahead.y = 0;
    Vec3 middle = view.eye + (Length(ahead) > 1e-3f ? Normalized(ahead) * (reach * 0.6f) : Vec3{});
    Mat4 light = Mat4::LightView({}, view.sunDirection);
    const float texel = 2 * reach / kShadowTexels;
    float lx = light.m[0] * middle.x + light.m[4] * middle.y + light.m[8] * middle.z;
    float ly = light.m[1] * middle.x + light.m[5] * middle.y + light.m[9] * middle.z;
    light.m[12] = -std::round(lx / texel) * texel;
    light.m[13] = -std::round(ly / texel) * texel;
    light.m[14] = -(light.m[2] * middle.x + light.m[6] * middle.y + light.m[10] * middle.z);
    constexpr float kDepth = 400;  // towers and hills far up the beam still throw shadows
    view.shadowViewProjection = Mat4::Orthographic(reach, reach, -kDepth, kDepth) * light;
    view.shadows = true;
    Frustum sun_box(view.shadowViewProjection);
    auto casts = [&](const MaterialPtr& m) {
      return m && m->castsShadow && m->lit && !m->transparent;
    };
    // Parts smaller than this (a wheel, a limb) throw too little shadow to pay for their draw:
    // the body they belong to throws the shadow.
    constexpr float kSmallest = 1.0f;
    auto small = [&](const Bounds& b) {
      const Vec3 e = b.extents() * 2.0f;
      return std::max({e.x, e.y, e.z}) < kSmallest;
    };
    for (const Batch& b : batches_)
      if ((mask & LayerBit(b.layer)) && casts(b.material) && sun_box.Sees(b.bounds))
        add(view.shadowCasters, b.mesh, b.material, b.bounds);
    for (const Placed& p : placed_)
      if (casts(p.renderer->material) && !small(p.bounds) && sun_box.Sees(p.bounds))
        add_placed(view.shadowCasters, p);
    std::sort(view.shadowCasters.begin(), view.shadowCasters.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.mesh->get() < b.mesh->get(); });
  }
  ++stats_.cameras;
  stats_.drawCalls += static_cast<int>(view.items.size());
  for (const DrawItem& item : view.items)
    stats_.triangles += static_cast<long>((*item.mesh)->triangleCount());
  stats_.shadowCasters += static_cast<int>(view.shadowCasters.size());
  backend_->Draw(view);
  ++camera.render_count_;
}

}  // namespace host
