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
  Vec3 axes[3];   // box axes (unit)
  Vec3 half;      // box half extents along the axes
  float radius;   // sphere radius
  float min_x, max_x;
};

Shape WorldShape(Collider& c) {
  SceneObject& o = c.gameObject();
  Shape s{};
  s.collider = &c;
  s.center = o.TransformPoint(c.center);
  Vec3 scale = o.lossyScale();
  Vec3 abs_scale{std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)};
  if (auto* sphere = dynamic_cast<SphereCollider*>(&c)) {
    s.sphere = true;
    s.radius = sphere->radius * std::max({abs_scale.x, abs_scale.y, abs_scale.z});
    s.min_x = s.center.x - s.radius;
    s.max_x = s.center.x + s.radius;
    return s;
  }
  Vec3 size = dynamic_cast<BoxCollider*>(&c) ? static_cast<BoxCollider&>(c).size : Vec3{};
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

// Separating-axis test of two oriented boxes.
bool BoxesOverlap(const Shape& a, const Shape& b) {
  Vec3 t = b.center - a.center;
  Vec3 axes[15];
  int n = 0;
  for (int i = 0; i < 3; ++i) axes[n++] = a.axes[i];
  for (int i = 0; i < 3; ++i) axes[n++] = b.axes[i];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      Vec3 c = Cross(a.axes[i], b.axes[j]);
      if (Dot(c, c) > 1e-8f) axes[n++] = Normalized(c);
    }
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

}  // namespace

void KinematicPhysics::Step(PhysicsWorld& world, float dt, std::vector<ColliderPair>& touching) {
  for (Rigidbody* body : world.bodies()) {
    SceneObject& o = body->gameObject();
    if (!o.activeInHierarchy()) continue;
    o.SetPosition(o.position() + body->velocity * dt);
    float spin = Length(body->angularVelocity);
    if (spin > 0)
      o.SetRotation(Quat::AngleAxis(spin * dt * kRadToDeg, body->angularVelocity) * o.rotation());
  }

  // Sweep along x: only shapes whose x ranges overlap are tested.
  std::vector<Shape> shapes;
  for (Collider* c : world.colliders())  // wheels only roll on a simulating backend
    if (c->takesPart() && dynamic_cast<WheelCollider*>(c) == nullptr)
      shapes.push_back(WorldShape(*c));
  std::sort(shapes.begin(), shapes.end(),
            [](const Shape& a, const Shape& b) { return a.min_x < b.min_x; });
  for (size_t i = 0; i < shapes.size(); ++i) {
    for (size_t j = i + 1; j < shapes.size() && shapes[j].min_x <= shapes[i].max_x; ++j) {
      if (Overlap(shapes[i], shapes[j])) touching.push_back({shapes[i].collider, shapes[j].collider});
    }
  }
}

}  // namespace host
