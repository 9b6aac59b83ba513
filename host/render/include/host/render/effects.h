#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "host/colour.h"
#include "host/component.h"
#include "host/handle.h"
#include "host/math.h"
#include "host/render/material.h"
#include "host/render/mesh.h"

namespace host {

// How one kind of particle looks and moves over its life: tyre smoke, a nitro flame, spray.
struct ParticleLook {
  Colour startColour{1, 1, 1, 0.6f};  // alpha is how much of what is behind it it covers
  Colour endColour{1, 1, 1, 0};       // at the end of its life
  float startSize = 0.5f;             // units across; typical 0.3 to 2
  float endSize = 2;
  float life = 1.5f;   // seconds
  float rise = 0.5f;   // upward acceleration, units per second²; negative falls (spray: -9.8)
  float drag = 1;      // share of its speed lost per second (0 keeps it)
  bool glows = false;  // unlit and bright (flame); otherwise lit by nothing but its colour
};

// The renderer's particles and ground marks: short-lived soft puffs that face the camera, and
// strips laid on the ground (skid marks) that stay a while and then fade. Both are bounded:
// past the limit the oldest go first. They move with the frame's game time (still while the
// game is paused) and draw see-through after the opaque world.
class Effects {
 public:
  static constexpr size_t kMaxParticles = 1200;
  static constexpr size_t kMaxMarks = 800;
  // Seconds a mark stays, the last quarter of it fading.
  static constexpr float kMarkLife = 24;

  // Sends out one particle at `position` (world) with `velocity` (units per second).
  void Emit(const ParticleLook& look, Vec3 position, Vec3 velocity);
  // Lays a piece of mark from `from` to `to` (world, on the ground), `width` across, on a
  // ground facing `up`.
  void Mark(Vec3 from, Vec3 to, Vec3 up, float width, Colour colour);
  // Takes every particle and mark away (a scene load does).
  void Clear();
  // Moves every particle on by `seconds` and ages the marks; gone ones are dropped.
  void Step(float seconds);

  size_t particleCount() const { return particles_.size(); }
  size_t markCount() const { return marks_.size(); }

  // A number from [0, 1), the same sequence every run, for spreading emitters.
  float Random();

  // For the renderer: the particles as soft discs facing a camera with axes `right` and `up`
  // (lit and glowing ones apart), farthest from `eye` first; and the marks.
  void BuildParticles(Vec3 eye, Vec3 right, Vec3 up, Mesh& soft, Mesh& glowing) const;
  void BuildMarks(Mesh& marks) const;
  uint64_t marksVersion() const { return marks_version_; }

 private:
  struct Particle {
    ParticleLook look;  // its own copy: the emitter may go first
    Vec3 position, velocity;
    float age;
  };
  struct Piece {
    Vec3 from, to, up;
    float width;
    Colour colour;
    float age;
  };
  std::deque<Particle> particles_;
  std::deque<Piece> marks_;
  uint64_t marks_version_ = 0;
  uint32_t seed_ = 0x2545F491u;
};

// Sends out particles from its object: `rate` a second while it runs (and while `when`, if set,
// says so; it may also move the object to where the particles are to start), or `burst` at
// once each time `when` turns true. Particles start at the object's
// position moving along its `velocity` (in the object's space) give or take `spread`.
class ParticleEmitter : public Component {
 public:
  bool enabled = true;
  ParticleLook look;
  float rate = 20;      // particles per second
  int burst = 0;        // particles at once when `when` turns true (then no steady stream)
  Vec3 velocity;        // units per second, in the object's space
  float spread = 0.5f;  // units per second of random speed in every direction
  // Share of its object's own motion the particles keep: 1 for a flame that stays at the
  // exhaust of a moving car, 0 for smoke left hanging behind it.
  float inherit = 0;
  std::function<bool(SceneObject&)> when;

  // The renderer calls this once a frame, before it draws.
  void Update(float seconds);

 protected:
  void OnAttached() override;
  void OnDetached() override;

 private:
  float owed_ = 0;  // particles due but not yet sent
  bool was_on_ = false;
  bool placed_ = false;
  Vec3 last_;  // where its object was a frame ago
};

// Smoke and skid marks from the slipping tyres of the car it sits on: every wheel collider
// below its object that grips the ground while sliding sideways or spinning lays a dark strip
// on the ground and puffs smoke.
class TyreMarks : public Component {
 public:
  bool enabled = true;
  // Slip past which a tyre marks the ground: sideways (tangent of the slip angle) and along.
  float sidewaysSlip = 0.25f;
  float forwardSlip = 0.5f;
  float width = 0.25f;  // of a mark, units
  // How far above where the tyres touch the marks lie: over a road drawn above the ground that
  // the wheels run on, say.
  float lift = 0.02f;
  Colour colour = Colour{0.05f, 0.05f, 0.06f, 0.7f};
  ParticleLook smoke{{0.92f, 0.92f, 0.94f, 0.45f}, {0.95f, 0.95f, 0.97f, 0}, 0.6f, 3.0f, 1.8f,
                     0.6f, 1.5f, false};
  float smokeRate = 24;  // puffs a second from each sliding tyre

  // The renderer calls this once a frame, before it draws.
  void Update(float seconds);

 protected:
  void OnAttached() override;
  void OnDetached() override;

 private:
  struct Tyre {
    bool marking = false;
    Vec3 last;
    float owed = 0;
  };
  std::vector<Tyre> tyres_;
};

}  // namespace host
