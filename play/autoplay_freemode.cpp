/*
 * Plays the free mode with key presses, from the garage button to a reload of the scene, as a
 * chain of steps that log what they saw and return whether it worked. The chain stops at the first
 * step that fails. The order matters: GetIn sets the car and script pointers that the driving
 * steps use, and some keys pressed in one step are let go in the next. Waiting is done by
 * RunUntil, which steps frames until a condition holds or its time is up.
 */
#include "play/autoplay_freemode.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "content/scenes/free_mode_scene.h"
#include "content/scenes/garage_scene.h"
#include "content/scenes/scene_list.h"
#include "host/audio_source.h"
#include "host/input.h"
#include "host/physics.h"
#include "host/ui.h"
#include "host/vehicle/scene_controller.h"
#include "host/wheel_collider.h"
#include "play/autoplay.h"
#include "play/press_button.h"
#include "shared/format.h"
#include "vehicle/car_control_script1.h"

namespace content {
namespace {

using host::Key;
using host::vehicle::SceneController;

constexpr int kFramesPerSecond = 60;
constexpr double kSpeedGoalKmh = 30;

std::string Whole(double value) { return shared::WholeNumberText(value); }
std::string Decimal(double value) {
  return shared::ShortDecimalText(shared::RoundHalfEven(value, 2));
}

class FreeModeDriver {
 public:
  explicit FreeModeDriver(host::Engine& engine) : engine_(engine) {}

  // Three keys stay down from one step to the next: Drive leaves W to HandBrakeSlide, which leaves
  // Space to Reverse, which leaves S to Stop. Moving or dropping a step breaks these hand-overs.
  bool Play() {
    return FromTheGarage() && WalkToACar() && GetIn() && StartTheEngine() && Drive() &&
           HandBrakeSlide() && Reverse() && Stop() && GetOut() && Reload();
  }

 private:
  bool FromTheGarage() {
    engine_.LoadScene(kGarageScene);
    RunFrames(engine_, 2);
    Say("garage: the first free-mode button");
    if (!PressButton(engine_, std::string("Canvas/") + garage::kFreeModeButton))
      return Fail("the garage has no free-mode button to press");
    // The click shows the loader, whose start loads the scene.
    for (int i = 0; i < 5 && engine_.activeSceneIndex() != kFreeModeScene; ++i)
      RunFrames(engine_, 1);
    // The loop also ends when its five frames are used up, so the scene is tested once more.
    if (engine_.activeSceneIndex() != kFreeModeScene) return Fail("scene 2 did not load");
    Say("scene 2: " + engine_.activeSceneName());
    RunFrames(engine_, 1);
    if (Shown(engine_, free_mode::kHelpPanel)) return Fail("the help panel shows while walking");
    return true;
  }

  bool WalkToACar() {
    Say("walk to the nearest car");
    const host::Vec3 start = Player().position();
    Hold(Key::kW);
    const bool near = RunUntil(10, [&] { return NearestCarDistance() < 3.0f; });
    Release(Key::kW);
    Say("walked " + Decimal(host::Distance(start, Player().position())) + " units; the car is " +
        Decimal(NearestCarDistance()) + " away");
    return near || Fail("the player did not reach a car");
  }

  bool GetIn() {
    Say("enter the car with " + std::string(host::KeyName(Controls().enterExitKey)));
    Tap(Controls().enterExitKey);
    RunFrames(engine_, 1);
    // Two signs are needed: the controls have a vehicle, and the player's own object is switched
    // off. Player() is read while that object is inactive, so its path lookup must find inactive
    // objects too.
    if (Controls().vehicle() == nullptr || Player().activeFlag())
      return Fail("the player did not get in");
    // Kept until Reload, so that the car can still be measured in GetOut, when the controls no
    // longer have a vehicle.
    car_ = &Controls().vehicle()->object();
    script_ = car_->Get<CarControlScript1>();
    Say("in the " + car_->name() + "; the help panel " +
        (Shown(engine_, free_mode::kHelpPanel) ? "shows" : "is hidden"));
    const host::Text* line =
        engine_.FindByPath("Help/Canvas/Background/Enter_ExitVehicle")->Get<host::Text>();
    Say("panel: " + line->text);
    return Shown(engine_, free_mode::kHelpPanel) || Fail("the help panel did not show");
  }

  bool StartTheEngine() {
    Say("start the engine with " + std::string(host::KeyName(Controls().startEngineKey)));
    Tap(Controls().startEngineKey);
    RunFrames(engine_, 1);
    const host::AudioSource* sound = Controls().vehicle()->engineSound.get();
    if (!Controls().vehicle()->engineRunning() || sound == nullptr || !sound->playing())
      return Fail("the engine did not start");
    Say("engine running, '" + sound->clip.name + "' playing at pitch " + Decimal(sound->pitch()));
    return true;
  }

  bool Drive() {
    Say("drive: hold W");
    Hold(Key::kW);
    // The body must pass 35 km/h, 5 above the goal, which leaves some room for the wheel speed,
    // checked separately against 30.
    const bool fast = RunUntil(20, [&] { return Kmh() > kSpeedGoalKmh + 5; });
    Say("body " + Whole(Kmh()) + " km/h, wheels " + Whole(script_->currentSpeed) + " km/h, gear " +
        Whole(script_->gear) + ", engine pitch " + Decimal(script_->audio->pitch()));
    if (!fast) return Fail("the car never went faster than " + Whole(kSpeedGoalKmh) + " km/h");
    if (script_->currentSpeed <= kSpeedGoalKmh || script_->audio->pitch() <= 1)
      return Fail("the wheels or the engine sound did not follow the speed");
    // W is still held, so the car is driven on during the camera test. The first tap must give the
    // cockpit and the second the chase view, which is then left on for the steps that follow.
    Tap(Controls().switchCamerasKey);
    const bool cockpit = Controls().cameraView() == host::vehicle::CameraView::kCockpit;
    Tap(Controls().switchCamerasKey);
    const bool chase = Controls().cameraView() == host::vehicle::CameraView::kChase;
    Say(std::string("cameras: ") + (cockpit ? "cockpit" : "?") + ", then " +
        (chase ? "chase" : "?"));
    return (cockpit && chase) || Fail("the camera key did not switch the views");
  }

  bool HandBrakeSlide() {
    Say("hand brake at speed, steering right: the rear wheels slide");
    Release(Key::kW);
    Hold(Key::kSpace);
    Hold(Key::kD);
    const double before = Kmh();
    const float heading_before = car_->eulerAngles().y;
    bool slid = false;
    float max_slip = 0;
    // While the wheel speed is above 1 km/h, a frame counts only if both rear wheels have the low
    // stiffness and the front left wheel has the full brake torque; otherwise the wait goes on.
    // One such frame is enough to set slid. At 1 km/h or less the stiffness is no longer looked
    // at, and the wait ends once the body itself is slower than 1 km/h.
    const bool stopped = RunUntil(15, [&] {
      const host::WheelCollider& rr = *script_->WheelRR;
      const host::WheelCollider& rl = *script_->WheelRL;
      if (script_->currentSpeed > 1) {
        const bool slip =
            rr.forwardFriction.stiffness == 0.05f && rr.sidewaysFriction.stiffness == 0.085f &&
            rl.forwardFriction.stiffness == 0.05f && rl.sidewaysFriction.stiffness == 0.085f &&
            script_->WheelFL->brakeTorque == script_->maxBrakeTorque;
        if (!slip) return false;
        slid = true;
        host::WheelHit hit;
        if (rr.GroundHit(hit)) max_slip = std::max(max_slip, std::abs(hit.sidewaysSlip));
      }
      return Kmh() < 1;
    });
    Release(Key::kD);
    // The remainder folds the difference into -180 to 180, so that passing 360 does not look like
    // a big turn: from 350 to 10 degrees, -340 becomes 20. A turn of more than half a circle reads
    // as the shorter way round, 270 as 90.
    const float turned = std::abs(std::remainder(car_->eulerAngles().y - heading_before, 360.0f));
    Say("from " + Whole(before) + " km/h to " + Decimal(Kmh()) + " km/h; rear stiffness 0.05 / " +
        "0.085 while above 1 km/h: " + (slid ? "yes" : "no") + "; rear sideways slip up to " +
        Decimal(max_slip) + "; heading turned " + Whole(turned) + " degrees");
    if (!slid) return Fail("the rear wheels did not get the slip stiffness");
    if (!stopped) return Fail("the hand brake did not stop the car");
    return true;
  }

  bool Reverse() {
    Say("reverse: hold S");
    Release(Key::kSpace);
    RunFrames(engine_, 1);
    Hold(Key::kS);
    bool front_slip = false;
    // The condition returns false every time, so the full 3 seconds (180 frames) run and the
    // result is ignored. The lambda is there to note whether the front wheels had the low
    // stiffness while the wheel speed was negative.
    RunUntil(3, [&] {
      const host::WheelCollider& fl = *script_->WheelFL;
      if (script_->currentSpeed < 0 && fl.forwardFriction.stiffness == 0.05f &&
          fl.sidewaysFriction.stiffness == 0.085f &&
          script_->WheelFR->sidewaysFriction.stiffness == 0.085f)
        front_slip = true;
      return false;
    });
    Say("rolling backwards at " + Decimal(SignedKmh()) + " km/h (wheels " +
        Whole(script_->currentSpeed) + "); front stiffness 0.05 / 0.085: " +
        (front_slip ? "yes" : "no") + "; engine pitch " + Decimal(script_->audio->pitch()));
    if (SignedKmh() > -3) return Fail("the car did not reverse");
    return front_slip || Fail("the front wheels kept their grip in reverse");
  }

  bool Stop() {
    Say("stop: let go of S, hold the hand brake");
    Release(Key::kS);
    Hold(Key::kSpace);
    const bool rest = RunUntil(10, [&] { return Kmh() < 0.5; });
    Release(Key::kSpace);
    RunFrames(engine_, 1);
    Say("at " + Decimal(Kmh()) + " km/h");
    return rest || Fail("the car did not come to rest");
  }

  bool GetOut() {
    Say("get out with " + std::string(host::KeyName(Controls().enterExitKey)));
    Tap(Controls().enterExitKey);
    RunFrames(engine_, 1);
    if (Controls().vehicle() != nullptr || !Player().activeInScene())
      return Fail("the player did not get out");
    Say("standing " + Decimal(host::Distance(Player().position(), car_->position())) +
        " units from the " + car_->name() + "; the help panel " +
        (Shown(engine_, free_mode::kHelpPanel) ? "shows" : "is hidden"));
    return !Shown(engine_, free_mode::kHelpPanel) || Fail("the help panel did not hide");
  }

  bool Reload() {
    Say("reload the scene with " + std::string(host::KeyName(Controls().reloadKey)));
    // The address is kept only to be compared with the new controller's, not to be read through.
    // The name is copied before the tap because car_ belongs to the scene being left; it then
    // finds the car of the same name in the new one.
    const SceneController* before = &Controls();
    const std::string car_name = car_->name();
    Tap(Controls().reloadKey);
    RunFrames(engine_, 1);
    car_ = nullptr;
    script_ = nullptr;
    const host::SceneObject* car = engine_.FindByPath("Cars/" + car_name);
    if (&Controls() == before || engine_.activeSceneIndex() != kFreeModeScene || car == nullptr)
      return Fail("the scene was not built again");
    Say("scene 2 again: the player on foot at the start, the " + car_name + " back at " +
        Decimal(car->position().x) + ", " + Decimal(car->position().z));
    return (Player().activeInScene() &&
            Distance(Player().position(), host::Vec3{0, 0, -9}) < 0.1f) ||
           Fail("the player is not back at the start");
  }

  // Helpers.
  SceneController& Controls() {
    // Looked up on each call, so that after the reload it gives the new scene's controller. The
    // free-mode scene must be loaded before this is called.
    return *engine_.FindByPath(free_mode::kControls)->Get<SceneController>();
  }
  host::SceneObject& Player() { return *engine_.FindByPath(free_mode::kPlayer); }
  float NearestCarDistance() {
    // With no car under Cars the result stays at 1e9, which the 3 unit limit of WalkToACar does
    // not accept.
    float best = 1e9f;
    for (host::SceneObject* car : engine_.FindByPath("Cars")->children())
      best = std::min(best, host::Distance(car->position(), Player().position()));
    return best;
  }
  double Kmh() const { return host::Length(car_->Get<host::RigidBody>()->velocity()) * 3.6; }
  // Negative when the velocity points against the car's forward: -1 m/s gives -3.6 km/h, which is
  // enough for Reverse, while -0.8 m/s gives -2.88, which is not.
  double SignedKmh() const {
    return host::Dot(car_->Get<host::RigidBody>()->velocity(), car_->forward()) * 3.6;
  }
  void Hold(Key key) { engine_.Get<host::Input>().PressKey(key); }
  void Release(Key key) { engine_.Get<host::Input>().ReleaseKey(key); }
  void Tap(Key key) {
    // Down and up both come before the one frame that runs, so the key is not held into the next
    // frame.
    Hold(key);
    Release(key);
    RunFrames(engine_, 1);
  }
  // The condition is tested after each frame and not before the first one. 10 seconds allow 600
  // frames; when they run out the result is false.
  bool RunUntil(float seconds, const std::function<bool()>& done) {
    for (int i = 0; i < seconds * kFramesPerSecond; ++i) {
      RunFrames(engine_, 1);
      if (done()) return true;
    }
    return false;
  }
  bool Fail(const std::string& what) {
    engine_.log().Error("autoplay: " + what);
    return false;
  }
  void Say(const std::string& line) { content::Say(engine_, line); }

  host::Engine& engine_;
  host::SceneObject* car_ = nullptr;
  CarControlScript1* script_ = nullptr;
};

}  // namespace

int RunFreeModeAutoplay(host::Engine& engine) {
  FreeModeDriver driver(engine);
  const bool ok = driver.Play();
  engine.log().Info(ok ? "autoplay: walked, drove, slid, reversed, stopped, got out and reloaded"
                       : "autoplay: the free mode did not go as the keys asked");
  return ok ? 0 : 1;
}

}  // namespace content
