#include "wheel_vehicle.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <LinearMath/btAabbUtil2.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "bullet_convert.h"
#include "bullet_objects.h"
#include "host/layers.h"
#include "host/scene_object.h"

namespace host::bullet {
namespace {

// Below this contact speed (m/s) a tyre grips with its peak value, as static friction does.
constexpr float kStaticSpeed = 1.0f;
// Slip is measured against the rolling speed, but never against less than this (m/s).
constexpr float kMinSlipSpeed = 0.5f;

// The friction curve as straight pieces: rising to the extremum, falling to the asymptote.
float Curve(const WheelFrictionCurve& c, float slip) {
  if (slip <= c.extremumSlip)
    return c.extremumSlip > 0 ? c.extremumValue * slip / c.extremumSlip : c.extremumValue;
  if (slip >= c.asymptoteSlip || c.asymptoteSlip <= c.extremumSlip) return c.asymptoteValue;
  float t = (slip - c.extremumSlip) / (c.asymptoteSlip - c.extremumSlip);
  return c.extremumValue + (c.asymptoteValue - c.extremumValue) * t;
}

float Peak(const WheelFrictionCurve& c) {
  return std::max({c.extremumValue, c.asymptoteValue, 0.0f});
}

// Turns `omega` towards standstill by at most `impulse` / `inertia`, never past it; returns the
// part of `impulse` left over.
float Brake(float& omega, float impulse, float inertia) {
  float stop = inertia * std::abs(omega);
  if (impulse >= stop) {
    omega = 0;
    return impulse - stop;
  }
  omega -= std::copysign(impulse / inertia, omega);
  return 0;
}

// The slope of Curve in slip.
float CurveSlope(const WheelFrictionCurve& c, float slip) {
  if (slip <= c.extremumSlip) return c.extremumSlip > 0 ? c.extremumValue / c.extremumSlip : 0;
  if (slip >= c.asymptoteSlip || c.asymptoteSlip <= c.extremumSlip) return 0;
  return (c.asymptoteValue - c.extremumValue) / (c.asymptoteSlip - c.extremumSlip);
}

// How one direction of a tyre grips during one sub-step.
struct Grip {
  const WheelFrictionCurve* curve;
  float load;       // N
  float h;          // seconds the impulse is for
  float reference;  // speed the slip is measured against, m/s
  float still;      // 0 to 1: how much of the peak grip holds like static friction
  float scale = 1;  // share left by the friction ellipse

  // The largest impulse the tyre gives at slip speed `u` (m/s), evaluated at the slip the
  // impulse leaves behind (linearised), so coarse steps neither overshoot nor jump past the
  // curve's peak. `denominator`: slip speed taken away per unit of impulse.
  float Limit(float u, float denominator) const {
    float s = std::abs(u) / reference;
    float mu = curve->stiffness * (Curve(*curve, s) * (1 - still) + Peak(*curve) * still);
    float cap = std::max(mu, 0.0f) * load * h * scale;
    float slope =
        curve->stiffness * (1 - still) * CurveSlope(*curve, s) / reference * load * h * scale;
    float damped = 1 + slope * denominator;
    return damped > 0 ? cap / damped : cap;
  }
};

struct Longitudinal {
  float impulse;  // on the car along the tyre's rolling direction, N·s
  float omega;    // the wheel's spin afterwards
};

// A wheel's spin against the ground over one sub-step, cut finer still: the wheel is light and
// its slip changes quickly. Motor first, then the brake (towards standstill, never past it); a
// wheel the brake holds pushes the car as a locked wheel as long as the brake can hold the
// tyre's torque. `chassis` is the car's inverse effective mass at the contact along the rolling
// direction. A motor cannot spin its tyre past the slip where the grip levels off: beyond it
// the tyre gives no more and the extra torque is lost, as in a slipping clutch; so the spin
// stays honest and a reversed motor turns a spinning wheel round at once.
Longitudinal SolveLongitudinal(const WheelCollider& wc, float omega, float v, float chassis,
                               Grip grip) {
  constexpr int kSpinSteps = 4;
  float r = wc.radius;
  float inertia = 0.5f * std::max(wc.mass, 0.1f) * r * r;
  float free = chassis + r * r / inertia;
  float h = grip.h / kSpinSteps;
  grip.h = h;
  float motor = wc.motorTorque * h / inertia;
  float brake = std::max(wc.brakeTorque, 0.0f) * h;
  const WheelFrictionCurve& fc = *grip.curve;
  float slip_limit = std::max(fc.asymptoteSlip, fc.extremumSlip) * grip.reference;
  float total = 0;
  for (int i = 0; i < kSpinSteps; ++i) {
    omega += motor;
    float spare = Brake(omega, brake, inertia);
    if (omega == 0 && spare > 0) {
      float limit = grip.Limit(v, chassis);
      float locked = std::clamp(-v / chassis, -limit, limit);
      if (std::abs(locked) * r <= spare) {
        v += locked * chassis;
        total += locked;
        continue;
      }
    }
    float u = omega * r - v;
    float limit = grip.Limit(u, free);
    float j = std::clamp(u / free, -limit, limit);
    v += j * chassis;
    omega -= j * r / inertia;
    Brake(omega, spare, inertia);
    float slip = omega * r - v;
    if (std::abs(slip) > slip_limit && wc.motorTorque * slip > 0)
      omega = (v + std::copysign(slip_limit, slip)) / r;
    total += j;
  }
  return {total, omega};
}

// The nearest solid ground below a wheel: not the car itself, no trigger, only layers the car
// collides with.
struct GroundRay : btCollisionWorld::ClosestRayResultCallback {
  GroundRay(const btVector3& from, const btVector3& to, const RigidBody* self, uint32_t layers)
      : ClosestRayResultCallback(from, to), self(self), layers(layers) {
    // The default sub-simplex cast misses large boxes now and then; GJK does not.
    m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  }

  Collider* Ground(const btCollisionObject* object, int child) const {
    Collider* c = InfoOf(object)->ColliderAt(child);
    if (c == nullptr || c->isTrigger() || !c->takesPart() ||
        (LayerBit(c->object().layer()) & layers) == 0)
      return nullptr;
    return c;
  }

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const ObjectInfo* info = InfoOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (info == nullptr || info->trigger || info->body == self) return false;
    auto& me = const_cast<GroundRay&>(*this);
    return ExactBoxes(
        me, proxy, [&](const btCollisionObject* o, int child) { return Ground(o, child); },
        me.collider);
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                           bool normal_in_world) override {
    Collider* c = Ground(result.m_collisionObject,
                         result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1);
    if (c == nullptr) return m_closestHitFraction;
    collider = c;
    return ClosestRayResultCallback::addSingleResult(result, normal_in_world);
  }

  const RigidBody* self;
  uint32_t layers;
  Collider* collider = nullptr;
};

}  // namespace

void WheelVehicle::SetWheels(const std::vector<WheelMount>& mounts) {
  std::vector<Wheel> next;
  next.reserve(mounts.size());
  for (const WheelMount& m : mounts) {
    auto same = std::find_if(wheels_.begin(), wheels_.end(),
                             [&](const Wheel& w) { return w.mount.wheel == m.wheel; });
    Wheel w = same != wheels_.end() ? *same : Wheel{};
    WheelCollider::Simulation& sim = m.wheel->simulation();
    if (same == wheels_.end()) {  // a new wheel starts still, hanging free
      sim = {};
      sim.travel = std::max(m.wheel->suspensionDistance, 0.0f);
    }
    sim.simulated = true;
    sim.body = &body_;
    sim.mount = FromBt(m.mount);
    sim.basis = FromBt(m.basis);
    w.mount = m;
    next.push_back(w);
  }
  wheels_ = std::move(next);
}

WheelVehicle::~WheelVehicle() {
  for (Wheel& w : wheels_) {
    w.mount.wheel->simulation().simulated = false;
    w.mount.wheel->simulation().body = nullptr;
  }
}

void WheelVehicle::RemoveWheel(WheelCollider* wheel) {
  wheel->simulation().simulated = false;
  wheel->simulation().body = nullptr;
  std::erase_if(wheels_, [&](const Wheel& w) { return w.mount.wheel == wheel; });
}

void WheelVehicle::CastRays(btCollisionWorld& world, const btTransform& frame) {
  const btVector3 up = frame.getBasis().getColumn(1);
  btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
  for (Wheel& w : wheels_) {
    const WheelCollider& wc = *w.mount.wheel;
    w.reach = std::max(wc.suspensionDistance, 0.0f) + std::max(wc.radius, 0.0f);
    w.from = frame * w.mount.mount;
    w.to = w.from - up * w.reach;
    lo.setMin(w.from);
    lo.setMin(w.to);
    hi.setMax(w.from);
    hi.setMax(w.to);
  }
  // Everything whose box meets the box around the rays, in the broadphase's own order, so the
  // nearest hit (and which of two equally near ones) is what a ray of its own would find.
  struct Collect : btBroadphaseAabbCallback {
    explicit Collect(std::vector<btBroadphaseProxy*>& out) : out(out) {}
    bool process(const btBroadphaseProxy* proxy) override {
      out.push_back(const_cast<btBroadphaseProxy*>(proxy));
      return true;
    }
    std::vector<btBroadphaseProxy*>& out;
  } collect(nearby_);
  nearby_.clear();
  world.getBroadphase()->aabbTest(lo, hi, collect);
  for (Wheel& w : wheels_) CastRay(w, up);
}

void WheelVehicle::CastRay(Wheel& w, const btVector3& up) {
  const WheelCollider& wc = *w.mount.wheel;
  const btVector3 &from = w.from, &to = w.to;
  float suspension = std::max(wc.suspensionDistance, 0.0f);
  WheelCollider::Simulation& sim = w.mount.wheel->simulation();
  sim.grounded = false;
  sim.ground = {};
  w.ground = nullptr;
  w.groundCollider = nullptr;
  sim.travel = suspension;
  if (w.reach <= 0 || wc.radius <= 0) return;
  GroundRay ray(from, to, &body_, ground_layers_);
  // The ray against each box as the broadphase tests it: slabs along the ray's direction.
  btVector3 dir = (to - from).normalized();
  btVector3 inverse;
  unsigned signs[3];
  for (int a = 0; a < 3; ++a) {
    inverse[a] = dir[a] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[a];
    signs[a] = inverse[a] < 0;
  }
  const btScalar length = dir.dot(to - from);
  btTransform from_frame = btTransform::getIdentity(), to_frame = from_frame;
  from_frame.setOrigin(from);
  to_frame.setOrigin(to);
  for (btBroadphaseProxy* proxy : nearby_) {
    if (ray.m_closestHitFraction == 0) break;
    const btVector3 bounds[2] = {proxy->m_aabbMin, proxy->m_aabbMax};
    btScalar enter;
    if (!btRayAabb2(from, inverse, signs, bounds, enter, 0, length)) continue;
    if (!ray.needsCollision(proxy)) continue;
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    btCollisionWorld::rayTestSingle(from_frame, to_frame, object, object->getCollisionShape(),
                                    object->getWorldTransform(), ray);
  }
  if (!ray.hasHit() || ray.collider == nullptr) return;
  sim.grounded = true;
  w.point = ray.m_hitPointWorld;
  w.normal = ray.m_hitNormalWorld.length2() > 0 ? ray.m_hitNormalWorld.normalized() : up;
  w.hitDistance = ray.m_closestHitFraction * w.reach;
  w.ground = ray.m_collisionObject;
  w.groundCollider = ray.collider;
  sim.travel = std::clamp(w.hitDistance - wc.radius, 0.0f, suspension);
  sim.hit = {};
  sim.hit.point = FromBt(w.point);
  sim.hit.normal = FromBt(w.normal);
  sim.ground = ray.collider->handle();
}

void WheelVehicle::updateAction(btCollisionWorld* world, btScalar dt) {
  if (wheels_.empty() || dt <= 0) return;
  bool dynamic = !chassis_.isStaticOrKinematicObject();
  bool driven = std::any_of(wheels_.begin(), wheels_.end(),
                            [](const Wheel& w) { return w.mount.wheel->motorTorque != 0; });
  if (dynamic && driven) chassis_.activate();
  // A car at rest sleeps until something wakes it: its wheels keep their state.
  if (dynamic && !chassis_.isActive()) return;

  const btTransform frame = chassis_.getWorldTransform();
  CastRays(*world, frame);
  if (!dynamic) return;

  const VehicleSubsteps& sub = body_.wheelSubsteps;
  float speed = chassis_.getLinearVelocity().length();
  int steps = std::clamp(speed < sub.speedThreshold ? sub.stepsBelow : sub.stepsAbove, 1, 100);
  float h = dt / static_cast<float>(steps);
  float mass = chassis_.getInvMass() > 0 ? 1.0f / chassis_.getInvMass() : 0.0f;
  auto on_ground = [](const Wheel& w) { return w.mount.wheel->simulation().grounded; };
  int grounded = static_cast<int>(std::count_if(wheels_.begin(), wheels_.end(), on_ground));
  for (int i = 0; i < steps; ++i) {
    // The suspension reads the body's motion before this sub-step's gravity, which would
    // otherwise look like the springs being pressed in.
    for (Wheel& w : wheels_) w.load = on_ground(w) ? SuspensionLoad(w, frame, h, grounded) : 0;
    if (apply_gravity_) chassis_.applyCentralImpulse(gravity_ * (mass * h));
    // The wheels take turns pushing the same body: alternate the order so no side is favoured.
    flip_ = !flip_;
    if (flip_)
      for (Wheel& w : wheels_) SubStep(w, frame, h);
    else
      for (auto it = wheels_.rbegin(); it != wheels_.rend(); ++it) SubStep(*it, frame, h);
  }
}

namespace {

// The contact of a wheel with its ground, which may be another body.
struct Contact {
  Contact(btRigidBody& chassis, const btCollisionObject* ground_object, const btVector3& point)
      : chassis(chassis),
        ground(const_cast<btRigidBody*>(btRigidBody::upcast(ground_object))),
        point(point),
        rel(point - chassis.getCenterOfMassPosition()) {
    push_ground = ground != nullptr && !ground->isStaticOrKinematicObject();
  }
  // Velocity of the car at the contact relative to the ground there.
  btVector3 Velocity() const {
    btVector3 v = chassis.getVelocityInLocalPoint(rel);
    if (ground) v -= ground->getVelocityInLocalPoint(point - ground->getCenterOfMassPosition());
    return v;
  }
  // Inverse effective mass along `dir`: the speed change per unit of impulse.
  btScalar Denominator(const btVector3& dir) const {
    btScalar d = chassis.computeImpulseDenominator(point, dir);
    if (push_ground) d += ground->computeImpulseDenominator(point, dir);
    return std::max(d, btScalar(1e-6));
  }
  void Push(const btVector3& impulse) const {
    chassis.applyImpulse(impulse, rel);
    if (push_ground) ground->applyImpulse(-impulse, point - ground->getCenterOfMassPosition());
  }

  btRigidBody& chassis;
  btRigidBody* ground;
  btVector3 point, rel;
  bool push_ground = false;
};

}  // namespace

float WheelVehicle::SuspensionLoad(const Wheel& w, const btTransform& frame, float h,
                                   int grounded) const {
  const WheelCollider& wc = *w.mount.wheel;
  Contact contact(chassis_, w.ground, w.point);
  const btVector3 up = frame.getBasis().getColumn(1);
  const btVector3& n = w.normal;
  float suspension = std::max(wc.suspensionDistance, 0.0f);
  float rest = std::clamp(wc.targetPosition, 0.0f, 1.0f) * suspension;
  float travel = w.hitDistance - wc.radius;  // below 0 when the wheel is pressed past the top
  // How fast the wheel's distance to the ground (along the body's up) grows: moving along the
  // ground does not compress the spring, even with the body tilted.
  float along = std::max(up.dot(n), 0.2f);
  float extension = contact.Velocity().dot(n) / along;
  float spring = wc.suspensionSpring * (rest - travel);
  // The dampers of all grounded wheels together never do more than stop the compression.
  float damp_limit = std::abs(extension) / (contact.Denominator(n) * h * std::max(grounded, 1));
  float damper = std::clamp(-wc.suspensionDamper * extension, -damp_limit, damp_limit);
  return std::max(0.0f, spring + damper);
}

void WheelVehicle::SubStep(Wheel& w, const btTransform& frame, float h) {
  WheelCollider& wc = *w.mount.wheel;
  WheelCollider::Simulation& sim = wc.simulation();
  float r = wc.radius;
  if (r <= 0) {  // no wheel to turn
    sim.omega = 0;
    return;
  }
  float inertia = 0.5f * std::max(wc.mass, 0.1f) * r * r;
  auto spin = [&] {
    sim.spinAngle = std::fmod(sim.spinAngle + sim.omega * h, kTwoPi);
    if (sim.spinAngle < 0) sim.spinAngle += kTwoPi;
  };
  // Off the ground only motor and brake turn the wheel.
  auto spin_free = [&] {
    sim.omega += wc.motorTorque * h / inertia;
    Brake(sim.omega, std::max(wc.brakeTorque, 0.0f) * h, inertia);
    spin();
  };
  if (!sim.grounded) {
    spin_free();
    return;
  }

  Contact contact(chassis_, w.ground, w.point);
  const btVector3 up = frame.getBasis().getColumn(1);
  const btVector3& n = w.normal;
  float load = w.load;
  contact.Push(n * (load * h));

  // The tyre's axes on the ground: rolling direction (steered about the body's up) and across.
  btVector3 forward = frame.getBasis() * quatRotate(w.mount.basis, btVector3(0, 0, 1));
  forward = quatRotate(btQuaternion(up, wc.steerAngle * kDegToRad), forward);
  btVector3 f = forward - n * forward.dot(n);
  if (f.length2() < 1e-8f) {
    spin_free();
    return;
  }
  f.normalize();
  btVector3 side = n.cross(f);

  btVector3 v = contact.Velocity();
  float v_long = v.dot(f), v_lat = v.dot(side);
  float still =
      std::clamp(1.0f - std::sqrt(v_long * v_long + v_lat * v_lat) / kStaticSpeed, 0.0f, 1.0f);
  float reference = std::max(std::abs(v_long), kMinSlipSpeed);
  const WheelFrictionCurve& fc = wc.forwardFriction;
  const WheelFrictionCurve& sc = wc.sidewaysFriction;

  // Stiffness scales the curve's grip; the friction ellipse of the peaks limits both after.
  Grip across{&sc, load, h, reference, still};
  float d_lat = contact.Denominator(side);
  float limit = across.Limit(v_lat, d_lat);
  float j_lat = std::clamp(-v_lat / d_lat, -limit, limit);

  Grip along{&fc, load, h, reference, still};
  float d_long = contact.Denominator(f);
  Longitudinal lon = SolveLongitudinal(wc, sim.omega, v_long, d_long, along);

  float limit_long = Peak(fc) * load * h, limit_lat = Peak(sc) * load * h;
  if (limit_long > 0 && limit_lat > 0) {
    float a = lon.impulse / limit_long, b = j_lat / limit_lat;
    float e = a * a + b * b;
    if (e > 1) {
      float k = 1.0f / std::sqrt(e);
      j_lat *= k;
      along.scale = k;
      lon = SolveLongitudinal(wc, sim.omega, v_long, d_long, along);
    }
  }
  sim.omega = lon.omega;
  contact.Push(f * lon.impulse + side * j_lat);
  spin();

  sim.hit.forwardDir = FromBt(f);
  sim.hit.sidewaysDir = FromBt(side);
  sim.hit.force = load;
  sim.hit.forwardSlip = (sim.omega * r - v_long) / reference;
  sim.hit.sidewaysSlip = v_lat / reference;
}

}  // namespace host::bullet
