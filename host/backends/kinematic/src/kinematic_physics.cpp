#include "host_kinematic/kinematic_physics.h"

#include <algorithm>
#include <cmath>

#include "host/scene_object.h"
#include "host/wheel_collider.h"

namespace host {
namespace {

// A collider's shape in world space.
struct Shape {
  Collider* collider;
  bool sphere;
  Vec3 center;
  Vec3 axes[3];  // box axes (unit)
  Vec3 half;     // box half extents along the axes
  float radius;  // sphere radius
  float min_x, max_x;
};

// Only boxes and spheres have a shape here.
bool HasShape(const Collider& c) {
  return dynamic_cast<const BoxCollider*>(&c) != nullptr ||
         dynamic_cast<const SphereCollider*>(&c) != nullptr;
}

Shape WorldShape(Collider& c) {
  SceneObject& o = c.object();
  Shape s{};
  s.collider = &c;
  s.center = o.PointToWorld(c.center());
  Vec3 scale = o.worldScale();
  Vec3 abs_scale{std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)};
  if (auto* sphere = dynamic_cast<SphereCollider*>(&c)) {
    s.sphere = true;
    s.radius = sphere->radius() * std::max({abs_scale.x, abs_scale.y, abs_scale.z});
    s.min_x = s.center.x - s.radius;
    s.max_x = s.center.x + s.radius;
    return s;
  }
  Vec3 size = dynamic_cast<BoxCollider*>(&c) ? static_cast<BoxCollider&>(c).size() : Vec3{};
  Quat r = o.rotation();
  s.axes[0] = r * Vec3::Right();
  s.axes[1] = r * Vec3::Up();
  s.axes[2] = r * Vec3::Forward();
  s.half = Scale(size, abs_scale) * 0.5f;
  float ex = std::abs(s.axes[0].x) * s.half.x + std::abs(s.axes[1].x) * s.half.y +
             std::abs(s.axes[2].x) * s.half.z;
  s.min_x = s.center.x - ex;
  s.max_x = s.center.x + ex;
  return s;
}

float Comp(Vec3 v, int i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; }

// Closest point of box `b` to point `p`.
Vec3 ClosestOnBox(const Shape& b, Vec3 p) {
  Vec3 d = p - b.center;
  Vec3 q = b.center;
  for (int i = 0; i < 3; ++i) {
    float dist = std::clamp(Dot(d, b.axes[i]), -Comp(b.half, i), Comp(b.half, i));
    q += b.axes[i] * dist;
  }
  return q;
}

// The axes on which two oriented boxes may separate: the faces of each and the cross products
// of their edges (parallel edges give none). Returns how many it wrote.
int SeparatingAxes(const Shape& a, const Shape& b, Vec3 (&axes)[15]) {
  int n = 0;
  for (int i = 0; i < 3; ++i) axes[n++] = a.axes[i];
  for (int i = 0; i < 3; ++i) axes[n++] = b.axes[i];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      Vec3 c = Cross(a.axes[i], b.axes[j]);
      if (Dot(c, c) > 1e-8f) axes[n++] = Normalized(c);
    }
  return n;
}

// Separating-axis test of two oriented boxes.
bool BoxesOverlap(const Shape& a, const Shape& b) {
  Vec3 t = b.center - a.center;
  Vec3 axes[15];
  int n = SeparatingAxes(a, b, axes);
  for (int k = 0; k < n; ++k) {
    Vec3 L = axes[k];
    float ra = 0, rb = 0;
    for (int i = 0; i < 3; ++i) {
      ra += std::abs(Dot(a.axes[i], L)) * Comp(a.half, i);
      rb += std::abs(Dot(b.axes[i], L)) * Comp(b.half, i);
    }
    if (std::abs(Dot(t, L)) > ra + rb) return false;
  }
  return true;
}

bool Overlap(const Shape& a, const Shape& b) {
  if (a.sphere && b.sphere) {
    float r = a.radius + b.radius;
    Vec3 d = a.center - b.center;
    return Dot(d, d) <= r * r;
  }
  if (a.sphere || b.sphere) {
    const Shape& s = a.sphere ? a : b;
    const Shape& box = a.sphere ? b : a;
    Vec3 d = s.center - ClosestOnBox(box, s.center);
    return Dot(d, d) <= s.radius * s.radius;
  }
  return BoxesOverlap(a, b);
}

// The box of a box cast, moved `t` along the cast.
Shape CastBox(const CastQuery& q, float t) {
  Shape s{};
  s.center = q.origin + q.direction * t;
  s.axes[0] = q.orientation * Vec3::Right();
  s.axes[1] = q.orientation * Vec3::Up();
  s.axes[2] = q.orientation * Vec3::Forward();
  s.half = q.halfExtents;
  return s;
}

// Where a ray first enters a shape: distance and normal; nothing when it starts inside.
struct Entry {
  bool hit = false;
  float t = 0;
  Vec3 normal;
};

Entry RayBox(const Shape& b, Vec3 origin, Vec3 dir) {
  float t_in = -kUnlimited, t_out = kUnlimited;
  Vec3 n_in;
  for (int i = 0; i < 3; ++i) {
    float o = Dot(origin - b.center, b.axes[i]);
    float d = Dot(dir, b.axes[i]);
    float h = Comp(b.half, i);
    if (std::abs(d) < 1e-12f) {
      if (std::abs(o) > h) return {};
      continue;
    }
    float t1 = (-h - o) / d, t2 = (h - o) / d;
    Vec3 n = b.axes[i] * (d > 0 ? -1.0f : 1.0f);
    if (t1 > t2) std::swap(t1, t2);
    if (t1 > t_in) {
      t_in = t1;
      n_in = n;
    }
    t_out = std::min(t_out, t2);
  }
  if (t_in > t_out || t_in < 0) return {};
  return {true, t_in, n_in};
}

Entry RaySphere(const Shape& s, Vec3 origin, Vec3 dir) {
  Vec3 m = origin - s.center;
  float b = Dot(m, dir);
  float c = Dot(m, m) - s.radius * s.radius;
  if (c < 0) return {};  // starts inside
  float disc = b * b - c;
  if (b > 0 || disc < 0) return {};
  float t = -b - std::sqrt(disc);
  return {true, t, Normalized(m + dir * t)};
}

// A box swept along the cast against a box: the separating-axis intervals of every axis
// intersect in the span of travel during which they overlap.
Entry SweepBoxBox(const CastQuery& q, const Shape& b) {
  Shape a = CastBox(q, 0);
  Vec3 axes[15];
  int n = SeparatingAxes(a, b, axes);
  float t_in = -kUnlimited, t_out = kUnlimited;
  Vec3 n_in;
  for (int k = 0; k < n; ++k) {
    Vec3 L = axes[k];
    float r = 0;
    for (int i = 0; i < 3; ++i)
      r += std::abs(Dot(a.axes[i], L)) * Comp(a.half, i) +
           std::abs(Dot(b.axes[i], L)) * Comp(b.half, i);
    float p = Dot(b.center - a.center, L);  // gap along L at t = 0
    float v = Dot(q.direction, L);          // closing speed along L
    if (std::abs(v) < 1e-12f) {
      if (std::abs(p) > r) return {};
      continue;
    }
    float t1 = (p - r) / v, t2 = (p + r) / v;
    if (t1 > t2) std::swap(t1, t2);
    if (t1 > t_in) {
      t_in = t1;
      n_in = L * (v > 0 ? -1.0f : 1.0f);
    }
    t_out = std::min(t_out, t2);
  }
  if (t_in > t_out || t_in < 0) return {};
  return {true, t_in, n_in};
}

// A box swept against a sphere: the distance from the sphere's centre to the moving box
// changes no faster than the box moves, so stepping by the gap never passes the contact.
Entry SweepBoxSphere(const CastQuery& q, const Shape& s, float max_t) {
  float t = 0;
  for (int i = 0; i < 64 && t <= max_t; ++i) {
    Vec3 closest = ClosestOnBox(CastBox(q, t), s.center);
    float gap = Distance(closest, s.center) - s.radius;
    if (gap <= 1e-5f) {
      if (i == 0 && gap < 0) return {};  // starts overlapping
      return {true, t, Normalized(closest - s.center)};
    }
    t += gap;
  }
  return {};
}

}  // namespace

void KinematicPhysics::Step(PhysicsWorld& world, float dt, std::vector<ColliderPair>& touching) {
  for (RigidBody* body : world.bodies()) {
    SceneObject& o = body->object();
    RigidBody::PendingMotion push = body->TakePendingMotion();
    if (!o.activeInScene()) continue;
    if (push.any && body->mass() > 0) {
      const Vec3* f = push.force;
      body->SetSimulatedVelocities(
          body->velocity() + (f[0] / body->mass() + f[1]) * dt + f[2] / body->mass() + f[3],
          body->angularVelocity());
    }
    o.SetPosition(o.position() + body->velocity() * dt);
    float spin = Length(body->angularVelocity());
    if (spin > 0)
      o.SetRotation(Quat::AngleAxis(spin * dt * kRadToDeg, body->angularVelocity()) * o.rotation());
  }

  // Sweep along x: only shapes whose x ranges overlap are tested.
  std::vector<Shape> shapes;
  for (Collider* c : world.colliders())  // wheels only roll on a simulating backend
    if (c->takesPart() && HasShape(*c)) shapes.push_back(WorldShape(*c));
  std::sort(shapes.begin(), shapes.end(),
            [](const Shape& a, const Shape& b) { return a.min_x < b.min_x; });
  for (size_t i = 0; i < shapes.size(); ++i) {
    for (size_t j = i + 1; j < shapes.size() && shapes[j].min_x <= shapes[i].max_x; ++j) {
      if (Overlap(shapes[i], shapes[j]))
        touching.push_back({shapes[i].collider, shapes[j].collider});
    }
  }
}

}  // namespace host

namespace host {

namespace {

// Every accepted shape's first contact with the cast; the nearest within reach wins.
template <class Hit>
bool NearestHit(PhysicsWorld& world, const CastQuery& q, CastHit& out, Hit hit_of) {
  bool found = false;
  float best = q.maxDistance;
  for (Collider* c : world.colliders()) {
    if (!HasShape(*c) || !q.Accepts(*c)) continue;
    Shape s = WorldShape(*c);
    Entry e = hit_of(s, best);
    if (!e.hit || e.t > best || (found && e.t == best)) continue;
    found = true;
    best = e.t;
    out.distance = e.t;
    out.normal = e.normal;
    out.collider = c;
    Vec3 at = q.origin + q.direction * e.t;
    if (q.halfExtents == Vec3{})
      out.point = at;
    else
      out.point = s.sphere ? s.center + e.normal * s.radius : ClosestOnBox(s, at);
  }
  return found;
}

}  // namespace

bool KinematicPhysics::Raycast(PhysicsWorld& world, const CastQuery& query, CastHit& hit) {
  return NearestHit(world, query, hit, [&](const Shape& s, float) {
    return s.sphere ? RaySphere(s, query.origin, query.direction)
                    : RayBox(s, query.origin, query.direction);
  });
}

bool KinematicPhysics::BoxCast(PhysicsWorld& world, const CastQuery& query, CastHit& hit) {
  return NearestHit(world, query, hit, [&](const Shape& s, float reach) {
    return s.sphere ? SweepBoxSphere(query, s, reach) : SweepBoxBox(query, s);
  });
}

}  // namespace host
