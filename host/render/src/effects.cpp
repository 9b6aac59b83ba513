/*
 * Keeps the short-lived particles and ground marks, ages them and turns them into triangles.
 * Emitters and tyre marks join the renderer, and their updates feed its shared Effects through
 * Emit and Mark. Step then moves, fades and drops what is there, and the two Build methods append
 * it to meshes. A version number rises whenever the marks' mesh would look different, so that it
 * need not be rebuilt every frame.
 */
#include "host/render/effects.h"

#include <algorithm>
#include <cmath>

#include "host/engine.h"
#include "host/render/renderer.h"
#include "host/wheel_collider.h"

namespace host {
namespace {

// Corners round a particle's disc: enough to read as round, few enough for hundreds of puffs.
constexpr int kDiscCorners = 6;

}  // namespace

// Gives 0 up to but not including 1: the top 24 bits of a 32-bit seed, which a float holds
// exactly, over 2^24. The seed must not be zero, since xorshift would stay there.
float Effects::Random() {
  // xorshift: cheap, and the same puffs every run.
  seed_ ^= seed_ << 13;
  seed_ ^= seed_ >> 17;
  seed_ ^= seed_ << 5;
  return static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24);
}

void Effects::Emit(const ParticleLook& look, Vec3 position, Vec3 velocity) {
  // BuildParticles divides by the life, so a particle without one is never stored.
  if (look.life <= 0) return;
  // When full, the oldest particle makes room for the new one.
  if (particles_.size() >= kMaxParticles) particles_.pop_front();
  particles_.push_back({look, position, velocity, 0});
}

void Effects::Mark(Vec3 from, Vec3 to, Vec3 up, float width, Colour colour) {
  // A piece this short has no usable direction for BuildMarks to lay its width across.
  if (Distance(from, to) < 1e-3f || width <= 0) return;
  if (marks_.size() >= kMaxMarks) marks_.pop_front();
  marks_.push_back({from, to, Normalized(up), width, colour, 0});
  ++marks_version_;
}

void Effects::Clear() {
  particles_.clear();
  if (!marks_.empty()) ++marks_version_;
  marks_.clear();
}

void Effects::Step(float seconds) {
  if (seconds <= 0) return;
  for (Particle& p : particles_) {
    p.age += seconds;
    p.velocity.y += p.look.rise * seconds;
    // The factor stops at 0, so a long step halts a particle instead of throwing it backwards:
    // drag 3 over 0.5 s would give -0.5.
    p.velocity = p.velocity * std::max(0.0f, 1 - p.look.drag * seconds);
    p.position = p.position + p.velocity * seconds;
  }
  // Lives differ between looks, so particles can expire anywhere in the queue.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.look.life; });
  for (Piece& m : marks_) m.age += seconds;
  // Marks share one life and join at the back, so the front one is the oldest: once it is young
  // enough, so are the rest, both for removal and for fading.
  const size_t before = marks_.size();
  while (!marks_.empty() && marks_.front().age >= kMarkLife) marks_.pop_front();
  // Fading marks change every frame; so does the mesh.
  if (before != marks_.size() ||
      (!marks_.empty() && marks_.front().age > kMarkLife * 0.75f))
    ++marks_version_;
}

void Effects::BuildParticles(Vec3 eye, Vec3 right, Vec3 up, Mesh& soft, Mesh& glowing) const {
  std::vector<std::pair<float, const Particle*>> order;
  order.reserve(particles_.size());
  for (const Particle& p : particles_) order.push_back({Distance(p.position, eye), &p});
  // Farthest first, so nearer discs blend over those behind them.
  std::sort(order.begin(), order.end(),
            [](const auto& a, const auto& b) { return a.first > b.first; });
  const Vec3 facing = Normalized(Cross(right, up));
  for (const auto& [distance, p] : order) {
    // At age 0.5 of a life of 2, t is 0.25; a size going from 1 to 3 is then 1.5, a radius of
    // 0.75.
    const float t = std::clamp(p->age / p->look.life, 0.0f, 1.0f);
    const float radius = 0.5f * (p->look.startSize + (p->look.endSize - p->look.startSize) * t);
    Colour c = Mix(p->look.startColour, p->look.endColour, t);
    Colour rim = c;
    rim.a = 0;
    Mesh& m = p->look.glows ? glowing : soft;
    // A disc bright in the middle and clear at its rim: soft without a picture.
    const uint32_t centre = static_cast<uint32_t>(m.positions.size());
    m.positions.push_back(p->position);
    m.colours.push_back(c);
    for (int k = 0; k < kDiscCorners; ++k) {
      const float a = 6.2831853f * static_cast<float>(k) / kDiscCorners;
      m.positions.push_back(p->position + right * (std::cos(a) * radius) +
                            up * (std::sin(a) * radius));
      m.colours.push_back(rim);
    }
    for (int k = 0; k < kDiscCorners; ++k) {
      m.indices.push_back(centre);
      m.indices.push_back(centre + 1 + static_cast<uint32_t>(k));
      // The remainder joins the last rim corner back to the first and closes the disc.
      m.indices.push_back(centre + 1 + static_cast<uint32_t>((k + 1) % kDiscCorners));
    }
    // One more than the rim corners, because the centre needs a normal too.
    for (int k = 0; k <= kDiscCorners; ++k) m.normals.push_back(-facing);
  }
}

void Effects::BuildMarks(Mesh& m) const {
  for (const Piece& piece : marks_) {
    // Just above the ground it was laid on, so that it does not flicker into it.
    const Vec3 lift = piece.up * 0.02f;
    const Vec3 along = piece.to - piece.from;
    const Vec3 across = Normalized(Cross(piece.up, along)) * (piece.width * 0.5f);
    Colour c = piece.colour;
    const float fade_from = kMarkLife * 0.75f;
    // The last quarter of the life fades out evenly: at seven eighths of it, half the alpha is
    // left.
    if (piece.age > fade_from) c.a *= std::max(0.0f, 1 - (piece.age - fade_from) / (kMarkLife - fade_from));
    const uint32_t base = static_cast<uint32_t>(m.positions.size());
    for (Vec3 p : {piece.from - across, piece.from + across, piece.to + across, piece.to - across}) {
      m.positions.push_back(p + lift);
      m.normals.push_back(piece.up);
      m.colours.push_back(c);
    }
    // Facing up whichever way the piece runs.
    const bool flip = Dot(Cross(across, along), piece.up) < 0;
    const uint32_t quad[6] = {0, 2, 1, 0, 3, 2};
    // Reading the list backwards reverses the winding of both triangles.
    for (int k = 0; k < 6; ++k) m.indices.push_back(base + quad[flip ? 5 - k : k]);
  }
}

void ParticleEmitter::OnAttached() { engine().Get<Renderer>().Add(*this); }
void ParticleEmitter::OnDetached() { engine().Get<Renderer>().Remove(*this); }

void ParticleEmitter::Update(float seconds) {
  if (!enabled || !object().activeInScene() || seconds <= 0) {
    // Forgetting both means that a burst can fire again on return, and that the distance moved
    // meanwhile does not count as speed.
    was_on_ = placed_ = false;
    return;
  }
  const bool on = !when || when(object());
  Effects& effects = engine().Get<Renderer>().effects;
  const SceneObject& o = object();
  // The object's speed since the last update; zero on the first one, which has no earlier position
  // to compare.
  const Vec3 motion = placed_ ? (o.position() - last_) * (1 / seconds) : Vec3{};
  last_ = o.position();
  placed_ = true;
  auto send = [&] {
    Vec3 v = o.rotation() * velocity + motion * inherit;
    // Each axis gets a random push between -spread and +spread.
    v = v + Vec3{effects.Random() - 0.5f, effects.Random() - 0.5f, effects.Random() - 0.5f} *
                (2 * spread);
    effects.Emit(look, o.position(), v);
  };
  // A burst fires once each time the emitter switches on, and replaces the steady rate.
  if (burst > 0) {
    if (on && !was_on_)
      for (int i = 0; i < burst; ++i) send();
  } else if (on) {
    // The fraction of a particle is carried over, so the rate holds at any frame rate: 40 a second
    // at 60 frames gives about two in three frames.
    owed_ += rate * seconds;
    for (; owed_ >= 1; owed_ -= 1) send();
  } else {
    owed_ = 0;
  }
  was_on_ = on;
}

void TyreMarks::OnAttached() { engine().Get<Renderer>().Add(*this); }
void TyreMarks::OnDetached() { engine().Get<Renderer>().Remove(*this); }

void TyreMarks::Update(float seconds) {
  std::vector<WheelCollider*> wheels = object().FindAllInSubtree<WheelCollider>();
  // Each wheel finds its tyre's state by its index in the subtree search.
  tyres_.resize(wheels.size());
  if (!enabled || !object().activeInScene() || seconds <= 0) {
    for (Tyre& t : tyres_) t.marking = false;
    return;
  }
  Effects& effects = engine().Get<Renderer>().effects;
  for (size_t i = 0; i < wheels.size(); ++i) {
    Tyre& tyre = tyres_[i];
    WheelHit hit;
    const bool sliding = wheels[i]->GroundHit(hit) &&
                         (std::abs(hit.sidewaysSlip) > sidewaysSlip ||
                          std::abs(hit.forwardSlip) > forwardSlip);
    if (!sliding) {
      tyre.marking = false;
      tyre.owed = 0;
      continue;
    }
    const Vec3 at = hit.point + hit.normal * lift;
    // The last point stays put until the tyre has slid 0.15 units from it, so slow slides still
    // add up to a piece. The first sliding frame only notes where the mark starts.
    if (tyre.marking && Distance(tyre.last, at) > 0.15f) {
      effects.Mark(tyre.last, at, hit.normal, width, colour);
      tyre.last = at;
    } else if (!tyre.marking) {
      tyre.marking = true;
      tyre.last = at;
    }
    tyre.owed += smokeRate * seconds;
    for (; tyre.owed >= 1; tyre.owed -= 1) {
      Vec3 v{effects.Random() - 0.5f, effects.Random() * 0.6f, effects.Random() - 0.5f};
      effects.Emit(smoke, hit.point + hit.normal * 0.2f, v * 1.6f);
    }
  }
}

}  // namespace host
