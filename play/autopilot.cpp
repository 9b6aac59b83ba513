#include "play/autopilot.h"

#include <algorithm>
#include <cmath>

#include "host/physics.h"
#include "play/press_button.h"

namespace content {
namespace {

using host::Vec3;

Vec3 Flat(Vec3 v) { return {v.x, 0, v.z}; }

float HeadingOf(Vec3 d) { return std::atan2(d.x, d.z) * host::kRadToDeg; }

float Wrap(float degrees) {
  while (degrees > 180) degrees -= 360;
  while (degrees <= -180) degrees += 360;
  return degrees;
}

// The steering buttons turn the front wheels all the way; a short look ahead at the car's own
// turning keeps it from swinging past the line.
constexpr float kDeadZone = 2.5f;      // degrees
constexpr float kAnticipation = 0.3f;  // seconds of the current turn rate
// Looking further ahead at speed smooths the line.
constexpr float kLookAheadMin = 9, kLookAheadPerSpeed = 0.7f;

}  // namespace

float ForwardSpeed(const host::SceneObject& car) {
  const auto* body = car.Get<host::RigidBody>();
  return body ? host::Dot(body->velocity(), car.forward()) : 0.0f;
}

Autopilot::Autopilot(host::Engine& engine, std::array<host::SceneObject*, 5> buttons)
    : engine_(engine) {
  for (size_t i = 0; i < buttons.size(); ++i) {
    std::string path = buttons[i]->name();
    for (const host::SceneObject* p = buttons[i]->parent(); p != nullptr; p = p->parent()) {
      std::string above = p->name();
      above += "/";
      path.insert(0, above);
    }
    paths_[i] = path;
  }
}

Autopilot::~Autopilot() = default;

void Autopilot::Hold(int held) {
  // One finger per button, down and up at the button's centre on the screen.
  for (int i = 0; i < 5; ++i) {
    bool now = held & (1 << i), before = held_ & (1 << i);
    if (before && !now) LiftFinger(engine_, paths_[i], i + 1);
    if (now && !before) {
      // A hidden button (a panel took the driving screen away) cannot be held.
      const host::SceneObject* button = engine_.FindByPath(paths_[i]);
      if (button == nullptr || !button->activeInScene() || !HoldButton(engine_, paths_[i], i + 1))
        held &= ~(1 << i);
    }
  }
  held_ = held;
}

void Autopilot::LetGo() { Hold(kNone); }

int Autopilot::SteerTowards(const host::SceneObject& car, Vec3 target) const {
  const Vec3 to = Flat(target - car.position());
  if (host::Dot(to, to) < 1e-4f) return kNone;
  float error = Wrap(HeadingOf(to) - HeadingOf(Flat(car.forward())));
  const auto* body = car.Get<host::RigidBody>();
  const float turning = body ? body->angularVelocity().y * host::kRadToDeg : 0.0f;
  // Backwards, the wheels steer the other way round.
  if (ForwardSpeed(car) < -0.5f) error = -error;
  error -= turning * kAnticipation;
  if (error > kDeadZone) return kRight;
  if (error < -kDeadZone) return kLeft;
  return kNone;
}

int Autopilot::KeepSpeed(const host::SceneObject& car, float speed) const {
  const float v = ForwardSpeed(car);
  if (v < speed - 0.3f) return kGas;
  // The brake button reverses a car at rest: brake only while clearly rolling.
  if (v > speed + 1.5f && v > 3) return kBrake;
  return kNone;
}

void Autopilot::Head(const host::SceneObject& car, Vec3 target, float speed) {
  Hold(SteerTowards(car, target) | KeepSpeed(car, speed));
}

bool Autopilot::Brake(const host::SceneObject& car) {
  if (ForwardSpeed(car) < 1) {
    LetGo();
    return true;
  }
  Hold(kBrake);
  return false;
}

void Autopilot::Follow(const host::SceneObject& car, const std::vector<Vec3>& route,
                       float top_speed) {
  if (route.empty()) return;
  const Vec3 at = Flat(car.position());
  // The nearest point a little way on from the last one: the route may cross itself.
  size_t best = index_;
  float best_d = host::Distance(Flat(route[std::min(index_, route.size() - 1)]), at);
  for (size_t i = index_; i < std::min(route.size(), index_ + 40); ++i) {
    float d = host::Distance(Flat(route[i]), at);
    if (d < best_d) {
      best_d = d;
      best = i;
    }
  }
  index_ = std::min(best, route.size() - 1);
  const float v = std::max(ForwardSpeed(car), 0.0f);
  auto ahead = [&](float distance) {
    size_t i = index_;
    float walked = 0;
    while (i + 1 < route.size() && walked < distance) {
      walked += host::Distance(Flat(route[i]), Flat(route[i + 1]));
      ++i;
    }
    return i;
  };
  const size_t look = ahead(kLookAheadMin + kLookAheadPerSpeed * v);
  // Slower into a bend: how far the road turns over the next stretch.
  const size_t near_i = ahead(6), far_i = ahead(30 + v);
  float bend = 0;
  if (far_i > near_i + 1 && near_i > 0) {
    Vec3 d1 = Flat(route[near_i] - route[near_i - 1]);
    Vec3 d2 = Flat(route[far_i] - route[far_i - 1]);
    bend = std::abs(Wrap(HeadingOf(d2) - HeadingOf(d1)));
  }
  const float speed = std::clamp(top_speed * (1 - bend / 110), 7.0f, top_speed);
  Hold(SteerTowards(car, route[look]) | KeepSpeed(car, speed));
}

std::optional<std::array<host::SceneObject*, 5>> FindDrivingButtons(host::Engine& engine,
                                                                    std::string& missing) {
  const char* names[5] = {"Steer left", "Steer right", "Accelerate", "Brake", "Handbrake"};
  std::array<host::SceneObject*, 5> buttons{};
  for (int i = 0; i < 5; ++i) {
    std::string path = "Canvas/DrivingScreen/Controls/";
    path += names[i];
    buttons[i] = engine.FindByPath(path);
    if (buttons[i] == nullptr) {
      missing = names[i];
      return std::nullopt;
    }
  }
  return buttons;
}

}  // namespace content
