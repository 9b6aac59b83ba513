/*
 * Builds a small driving world in code, holds the on-screen buttons through a fixed list of
 * phases, and compares what the wheels are given with what each phase expects. Build must come
 * before Play, which uses the car, wheels and buttons it creates. Play passes each phase's buttons
 * to Hold, steps the engine until the phase's time or condition is met, then calls Check. The
 * phases share one world, so motion and held fingers carry over from one to the next.
 */
#include "play/autoplay_drive.h"

#include <algorithm>
#include <array>
#include <string>

#include "content/layout/screens.h"
#include "content/sounds/scene_sounds.h"
#include "dragrace/speedometer.h"
#include "host/audio.h"
#include "host/audio_source.h"
#include "host/physics.h"
#include "host/pointer.h"
#include "host/ui.h"
#include "host/wheel_collider.h"
#include "play/autoplay.h"
#include "play/press_button.h"
#include "shared/format.h"
#include "vehicle/drift_camera.h"
#include "vehicle/graph_overlay.h"
#include "vehicle/touch_button.h"
#include "vehicle/touch_button1.h"
#include "vehicle/touch_button2.h"
#include "vehicle/touch_button3.h"
#include "vehicle/touch_button4.h"
#include "vehicle/wheel_drive.h"

namespace content {
namespace {

constexpr int kFramesPerSecond = 60;
// Braking from the top speed of this run takes well under half a minute.
constexpr int kRestLimitFrames = 30 * kFramesPerSecond;
// The run must show a car that really drives.
constexpr double kSpeedGoalKmh = 30;

// The buttons of the driving screen, as bits of what a phase holds.
enum Held { kNone = 0, kLeft = 1, kRight = 2, kGas = 4, kBrake = 8, kHand = 16 };
// Button i of buttons_ belongs to bit 1 << i of Held, so BuildButtons has to fill the array in the
// order of the enum: the hand brake is button 4, and 1 << 4 = 16.
constexpr int kButtons = 5;

// Publishes the car body's speed (m/s) where the speedometer reads it, as the open world's
// speed meter does.
class BodySpeed : public host::Behaviour {
 public:
  SCENE_REF(host::RigidBody, body);
  void onFrame() override { GraphOverlay::hallo_speed = host::Length(body->velocity()); }
};

struct Phase {
  const char* say;
  int held;
  float seconds;  // for a phase that brakes to rest: at most kRestLimitFrames
  bool until_rest;
  // What the wheels must be given at the end of the phase.
  float front_steer, rear_motor, rear_brake;
};

// Each row starts from the state the row before it leaves. Braking to rest and reversing hold the
// same button, so the finger stays down between them. The first of the two ends when the brake has
// already turned into reverse, hence motor -900 and brake 0 in both rows.
constexpr Phase kPhases[] = {
    {"accelerate", kGas, 5, false, 0, 1450, 0},
    {"accelerate and steer left", kGas | kLeft, 2, false, -50, 1450, 0},
    {"accelerate and steer right", kGas | kRight, 2, false, 50, 1450, 0},
    {"brake to rest", kBrake, 0, true, 0, -900, 0},
    {"reverse", kBrake, 2, false, 0, -900, 0},
    {"hand brake", kHand, 1, false, 0, 0, 50000},
    {"let go", kNone, 1, false, 0, 0, 0},
};

std::string Whole(double value) { return shared::WholeNumberText(value); }

class DriveDriver {
 public:
  explicit DriveDriver(host::Engine& engine) : engine_(engine) {}

  void Build() {
    host::SceneObject& ground = engine_.CreateObject("Ground");
    // The box is 1 high and centred at -0.5, which puts its top face at height 0.
    ground.SetPosition({0, -0.5f, 0});
    ground.Add<host::BoxCollider>().set_size({400, 1, 400});

    // Templates live under an inactive root: copies of them are active where they are put.
    host::SceneObject& templates = engine_.CreateObject("Templates");
    templates.SetActiveFlag(false);
    host::SceneObject& shape = engine_.CreateObject("Wheel shape", &templates);
    engine_.CreateObject("Tyre", &shape);

    // The car is made before BuildButtons runs, because the engine sound, the exhaust and the
    // lights are created as its children.
    car_ = &engine_.CreateObject("SportsCar (2)");
    car_->SetPosition({0, 0.5f, 0});
    host::RigidBody& body = car_->Add<host::RigidBody>();
    body.set_mass(1200);
    body.set_centerOfMass({0, -0.2f, 0});
    host::BoxCollider& hull = car_->Add<host::BoxCollider>();
    // With a height of 0.5 around 0.35, the hull spans 0.1 to 0.6 above the car's origin and so
    // stays above the wheel objects, which sit at 0.
    hull.set_center({0, 0.35f, 0});
    hull.set_size({1.8f, 0.5f, 4.2f});
    // Negative x is left and positive z is front. The order matters: Report takes entry 0 as a
    // front wheel and entry 2 as a rear one, while Check tells them apart by the sign of z.
    const std::array<std::pair<const char*, host::Vec3>, 4> wheels = {{
        {"Wheel FL", {-0.8f, 0, 1.3f}},
        {"Wheel FR", {0.8f, 0, 1.3f}},
        {"Wheel RL", {-0.8f, 0, -1.3f}},
        {"Wheel RR", {0.8f, 0, -1.3f}},
    }};
    for (const auto& [name, where] : wheels) {
      host::SceneObject& w = engine_.CreateObject(name, car_);
      w.SetLocalPosition(where);
      wheels_[wheel_count_++] = &w.Add<host::WheelCollider>();
    }

    // The speed chain of the open world: body speed, then the speedometer's km/h.
    car_->Add<BodySpeed>().body = body;
    host::SceneObject& gauge = engine_.CreateObject("Speedometer");
    Speedometer& speedometer = gauge.Add<Speedometer>();
    speedometer.arrow = engine_.CreateObject("Needle", &gauge);
    speedometer.kmh = engine_.CreateObject("Kmh", &gauge).Add<host::Text>();

    host::SceneObject& es = engine_.CreateObject("EventSystem");
    es.Add<host::EventSystem>();
    es.Add<host::PointerInputModule>();
    BuildButtons();
    layout::LayOutDrivingScreen(engine_);

    WheelDrive& drive = car_->Add<WheelDrive>();
    drive.wheelShape = shape;
    drive.car_level_restart = *car_;
    // Heard from where a chase camera would be.
    Child(engine_, "Ears", *car_, {0, 2.3f, -6.5f}).Add<host::Ears>();
    GiveSoundsTheirClips(engine_);
  }

  static host::SceneObject& Child(host::Engine& engine, const char* name, host::SceneObject& parent,
                                  host::Vec3 at) {
    host::SceneObject& o = engine.CreateObject(name, &parent);
    o.SetLocalPosition(at);
    return o;
  }

  bool Play() {
    Say("a car on four wheel colliders, rear-wheel drive, and the five driving buttons");
    content::RunFrames(engine_, 1);
    bool ok = true;
    for (const Phase& phase : kPhases) {
      Say(std::string(phase.say));
      Hold(phase.held);
      if (phase.until_rest) {
        // Frame returns 1, so this counts the steps taken, at most 1800. Success is read from the
        // flag and not from the count, so a car that gets there on the very last step still
        // passes. 150 steps are told as 2.5 s.
        int frames = 0;
        while (!TouchButton3::is_down && frames < kRestLimitFrames) frames += Frame();
        if (!TouchButton3::is_down) {
          engine_.log().Error("autoplay: the car did not come to rest");
          return false;
        }
        came_to_rest_ = true;
        Say("at rest after " +
            shared::ShortDecimalText(
                shared::RoundHalfEven(frames / static_cast<double>(kFramesPerSecond), 2)) +
            " s");
      } else {
        for (int i = 0; i < phase.seconds * kFramesPerSecond; ++i) Frame();
      }
      // Check stands first so that it runs, and logs its errors, even after an earlier phase has
      // failed.
      ok = Check(phase) && ok;
    }
    Say("top speed " + Whole(top_speed_kmh_) + " km/h");
    if (top_speed_kmh_ <= kSpeedGoalKmh) {
      engine_.log().Error("autoplay: the car never went faster than " + Whole(kSpeedGoalKmh) +
                          " km/h");
      ok = false;
    }
    return ok && came_to_rest_;
  }

 private:
  // The driving screen's buttons, where the open world has them.
  void BuildButtons() {
    // These three names form the path that Hold puts in front of a button's own name, so a rename
    // here needs the same change there.
    host::SceneObject& root = engine_.CreateObject("Canvas");
    host::SceneObject& screen = engine_.CreateObject("DrivingScreen", &root);
    host::SceneObject& canvas = engine_.CreateObject("Controls", &screen);
    buttons_[0] = &engine_.CreateObject("Steer left", &canvas);
    buttons_[0]->Add<TouchButton>();
    buttons_[1] = &engine_.CreateObject("Steer right", &canvas);
    buttons_[1]->Add<TouchButton1>();

    buttons_[2] = &engine_.CreateObject("Accelerate", &canvas);
    TouchButton2& gas = buttons_[2]->Add<TouchButton2>();
    host::SceneObject& sound = engine_.CreateObject("Engine sound", car_);
    // Addresses of the button's seven references, so that the loop can create the sources on one
    // object and assign source i to entry i.
    host::Ref<host::AudioSource>* sources[] = {
        &gas.audioSource,  &gas.audioSource1, &gas.audioSource2, &gas.audioSource3,
        &gas.audioSource4, &gas.audioSource5, &gas.audioSource6};
    for (int i = 0; i < 7; ++i) {
      host::AudioSource& source = sound.Add<host::AudioSource>();
      source.clip = {"engine " + std::to_string(i), 0};
      source.loop = true;
      source.Play();
      *sources[i] = source;
    }
    host::SceneObject& exhaust = engine_.CreateObject("Exhaust", car_);
    host::ObjectRef* bands[] = {&gas.ash1, &gas.ash2, &gas.ash3, &gas.ash4, &gas.ash5};
    for (int i = 0; i < 5; ++i)
      *bands[i] = engine_.CreateObject("ash" + std::to_string(i + 1), &exhaust);

    buttons_[3] = &engine_.CreateObject("Brake", &canvas);
    TouchButton3& brake = buttons_[3]->Add<TouchButton3>();
    brake.GO1 = engine_.CreateObject("Brake light left", car_);
    brake.GO2 = engine_.CreateObject("Brake light right", car_);

    buttons_[4] = &engine_.CreateObject("Handbrake", &canvas);
    TouchButton4& hand = buttons_[4]->Add<TouchButton4>();
    hand.GO = engine_.CreateObject("Handbrake light left", car_);
    hand.GO1 = engine_.CreateObject("Handbrake light right", car_);
  }

  // One finger per button, each on the button where the screen shows it, so buttons are held
  // together.
  void Hold(int held) {
    // Only changes are acted on. Going from gas and left (4 + 1 = 5) to gas and right (4 + 2 = 6)
    // lifts finger 1 and puts down finger 2, while finger 3 stays on the gas without a break.
    for (int i = 0; i < kButtons; ++i) {
      bool now = held & (1 << i), before = held_ & (1 << i);
      std::string path = "Canvas/DrivingScreen/Controls/" + buttons_[i]->name();
      if (before && !now) LiftFinger(engine_, path, i + 1);
      if (now && !before) HoldButton(engine_, path, i + 1);
    }
    held_ = held;
  }

  // The phases step through here and not through RunFrames directly, so that the top speed, the
  // camera request and the report each second are not missed.
  int Frame() {
    content::RunFrames(engine_, 1);
    ++frame_;
    top_speed_kmh_ = std::max(top_speed_kmh_, BodyKmh());
    if (DriftCamera::back_licht_steurung) {
      // No chase camera rides along here: note its request and lower it as the camera would.
      side_view_ = !side_view_;
      Say(std::string("chase camera asked for the ") + (side_view_ ? "side view" : "follow view"));
      DriftCamera::back_licht_steurung = false;
    }
    if (frame_ % kFramesPerSecond == 0) Report();
    return 1;
  }

  // Metres per second times 3.6 gives km/h: 10 m/s is 36 km/h.
  double BodyKmh() const { return host::Length(car_->Get<host::RigidBody>()->velocity()) * 3.6; }

  void Report() {
    const host::WheelCollider& front = *wheels_[0];
    const host::WheelCollider& rear = *wheels_[2];
    // Called only when frame_ is a multiple of 60, so the integer division loses nothing: frame
    // 180 is 3 s.
    Say(Whole(frame_ / kFramesPerSecond) + " s: " + Whole(BodyKmh()) + " km/h, heading " +
        Whole(car_->eulerAngles().y) + "; front wheels steer " + Whole(front.steerAngle) +
        ", motor " + Whole(front.motorTorque) + ", brake " + Whole(front.brakeTorque) + ", " +
        Whole(front.rpm()) + " rpm; rear wheels motor " + Whole(rear.motorTorque) + ", brake " +
        Whole(rear.brakeTorque) + ", " + Whole(rear.rpm()) + " rpm");
  }

  // Compares without tolerance: the wheels must carry the very numbers of the table. Steering is
  // expected on the front wheels only, motor and brake on the rear ones only. After steering left,
  // a front wheel needs steer -50, motor 0, brake 0, and a rear wheel steer 0, motor 1450, brake
  // 0. Each wheel that differs is logged, so one call can report several.
  bool Check(const Phase& phase) {
    bool ok = true;
    for (int i = 0; i < wheel_count_; ++i) {
      const host::WheelCollider& w = *wheels_[i];
      const bool front = w.object().localPosition().z > 0;
      const float steer = front ? phase.front_steer : 0;
      const float motor = front ? 0 : phase.rear_motor;
      const float brake = front ? 0 : phase.rear_brake;
      if (w.steerAngle != steer || w.motorTorque != motor || w.brakeTorque != brake) {
        engine_.log().Error("autoplay: after '" + std::string(phase.say) + "' " +
                            w.object().name() + " has steer " + Whole(w.steerAngle) + ", motor " +
                            Whole(w.motorTorque) + ", brake " + Whole(w.brakeTorque) +
                            " instead of " + Whole(steer) + ", " + Whole(motor) + ", " +
                            Whole(brake));
        ok = false;
      }
    }
    return ok;
  }

  void Say(const std::string& line) { content::Say(engine_, line); }

  host::Engine& engine_;
  host::SceneObject* car_ = nullptr;
  std::array<host::WheelCollider*, 4> wheels_{};
  int wheel_count_ = 0;
  std::array<host::SceneObject*, kButtons> buttons_{};
  int held_ = kNone;
  long frame_ = 0;
  bool side_view_ = false;
  double top_speed_kmh_ = 0;
  bool came_to_rest_ = false;
};

}  // namespace

int RunDriveAutoplay(host::Engine& engine) {
  DriveDriver driver(engine);
  driver.Build();
  const bool ok = driver.Play();
  engine.log().Info(ok ? "autoplay: the car drove, came to rest and reversed as the buttons asked"
                       : "autoplay: the drive did not go as the buttons asked");
  return ok ? 0 : 1;
}

}  // namespace content
