#include "play/autoplay_world.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "content/scenes/front_end.h"
#include "content/scenes/open_world_scene.h"
#include "content/scenes/scene_list.h"
#include "content/world/world_map.h"
#include "host/ads.h"
#include "host/input.h"
#include "host/physics.h"
#include "host/ui.h"
#include "host/wheel_collider.h"
#include "missions/start_mission.h"
#include "missions/start_mission1.h"
#include "missions/start_mission2.h"
#include "missions/start_mission3.h"
#include "missions/start_mission4.h"
#include "play/autopilot.h"
#include "play/autoplay.h"
#include "play/press_button.h"
#include "progress/coin_manager_script.h"
#include "shared/best_time.h"
#include "shared/format.h"
#include "shared/state.h"
#include "vehicle/car_switcher.h"
#include "vehicle/drift_camera.h"
#include "world/destroy_cubes.h"

namespace content {
namespace {

using host::SceneObject;
using host::Vec3;

// One physics step per frame.
constexpr float kFrame = 0.02f;
constexpr int kFramesPerSecond = 50;

Vec3 Flat(Vec3 v) { return {v.x, 0, v.z}; }
std::string Whole(double v) { return shared::WholeNumberText(v); }
std::string Decimals(double v) { return shared::ShortDecimalText(shared::RoundHalfEven(v, 2)); }
float Wrap(float degrees) { return std::remainder(degrees, 360.0f); }

// The open world loaded on real physics, the car the garage chose, and the buttons a player
// presses.
class WorldDriver {
 public:
  explicit WorldDriver(host::Engine& engine) : engine_(engine) {}

  bool Load() {
    engine_.LoadScene(kOpenWorldScene);
    std::string missing;
    auto buttons = FindDrivingButtons(engine_, missing);
    if (!buttons) return Fail("no driving button " + missing);
    pilot_ = std::make_unique<Autopilot>(engine_, *buttons);
    // The start-up turn, then the car settles on its wheels.
    Frames(kFramesPerSecond);
    auto* switcher = engine_.FindFirst<CarSwitcher>();
    if (switcher == nullptr) return Fail("no car switcher");
    car_ = switcher->vehicles.at(switcher->m_VehicleId).get();
    if (car_ == nullptr || !car_->activeInScene()) return Fail("the chosen car is not out");
    Say("driving '" + car_->name() + "', car " + std::to_string(switcher->m_VehicleId) +
        " of the garage");
    return true;
  }

  // Runs one frame.
  void Frame() {
    engine_.Step(kFrame);
    ++frames_;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  double Seconds() const { return frames_ / static_cast<double>(kFramesPerSecond); }

  // Taps the button at `path` at its centre on the screen; the frame that follows clicks it.
  bool Click(const std::string& path) {
    if (!CloseAdCard()) return false;
    if (!PressButton(engine_, path)) return Fail("cannot press " + path);
    Frame();
    return true;
  }

  // An ad card over the game (an interstitial as a screen comes up) is closed by its close
  // button first, as a player has to.
  bool CloseAdCard() {
    using Card = host::AdScreen::Card;
    host::Ads& ads = engine_.Get<host::Ads>();
    if (ads.screen().card == Card::kNone) return true;
    if (!Until(30, [&] { return ads.screen().closeButton; })) return Fail("the ad card stays up");
    Frame();  // the card draws its close button after the frame that offers it
    const bool video = ads.screen().card == Card::kRewardedVideo;
    Say("closing the ad card");
    if (!PressButton(engine_,
                     video ? ad_screen::kRewardedVideoClose : ad_screen::kInterstitialClose))
      return Fail("cannot close the ad card");
    Frames(2);
    return ads.screen().card == Card::kNone || Fail("the ad card did not close");
  }

  // The button of `map`: on the completion or game-over panel when one is up, otherwise on the
  // map panel, which the map toggle opens and closes.
  bool GoTo(int map) {
    Say(std::string("map button: ") + kMapNames[map]);
    for (const char* panel : {"Canvas/MissionScreen/Complete/", "Canvas/MissionScreen/GameOver/"})
      if (content::Shown(engine_, std::string(panel).substr(0, std::string(panel).size() - 1))) {
        if (!Click(std::string(panel) + kMapNames[map])) return false;
        put_at_ = car_->position();
        return true;
      }
    if (!Click("Canvas/DrivingScreen/Controls/MapToggle") ||
        !Click(std::string("Canvas/MapPanel/") + kMapNames[map]))
      return false;
    // Where the button put the car, before the next step moves it.
    put_at_ = car_->position();
    return Click("Canvas/DrivingScreen/Controls/MapToggle");
  }

  // Runs frames until `done` or `seconds` pass; `drive` picks the buttons before each frame.
  bool Until(
      float seconds, const std::function<bool()>& done,
      const std::function<void()>& drive = [] {}) {
    for (int i = 0; i < static_cast<int>(seconds * kFramesPerSecond); ++i) {
      if (done()) return true;
      drive();
      Frame();
    }
    return done();
  }

  bool StandStill(float seconds = 20) {
    bool still = Until(seconds, [&] { return pilot_->Brake(*car_); });
    pilot_->LetGo();
    Frames(2);
    return still;
  }

  bool Grounded() const {
    for (const host::WheelCollider* w : car_->FindAllInSubtree<host::WheelCollider>())
      if (!w->grounded()) return false;
    return true;
  }
  float Speed() const { return host::Length(car_->Get<host::RigidBody>()->velocity()); }

  bool Fail(const std::string& why) {
    engine_.log().Error("autoplay: " + why);
    return false;
  }
  void Say(const std::string& line) { content::Say(engine_, line); }

  host::Engine& engine_;
  std::unique_ptr<Autopilot> pilot_;
  SceneObject* car_ = nullptr;
  Vec3 put_at_;  // where the last map button put the car
  long frames_ = 0;
};

// ---------------------------------------------------------------------------------------------
// The missions.

struct MissionPlan {
  const char* name;
  int map;
  const char* start_button;  // on the mission screen
  const std::vector<Vec3>* route;
  int gates;
  const char* course;  // under "World/"
  std::function<float()> clock;
};

class MissionsDriver : public WorldDriver {
 public:
  using WorldDriver::WorldDriver;

  bool Play(const MissionPlan& m) {
    const int balance = Coin_manager_script::coin_spe;
    if (!GoTo(m.map)) return false;
    Frames(kFramesPerSecond / 2);
    // To the marker beside the start: slowly, and rolling the last few units, so no button is
    // held down when the mission screen takes the driving screen away.
    const MapArea area = static_cast<MapArea>(m.map);
    const Vec3 marker = OpenWorldMap().areas[static_cast<size_t>(area)].marker;
    const bool entered = Until(
        30, [&] { return content::Shown(engine_, "Canvas/MissionScreen"); },
        [&] {
          if (host::Distance(Flat(car_->position()), Flat(marker)) < 9)
            pilot_->LetGo();
          else
            pilot_->Head(*car_, marker, 5);
        });
    pilot_->LetGo();
    if (!entered) return Fail(std::string("the ") + m.name + " marker was not reached");
    Frames(5);
    if (!Click(m.start_button)) return false;
    const double started = Seconds();
    pilot_->Restart();
    SceneObject* course = engine_.FindByPath(std::string("World/") + m.course);
    SceneObject* last = course ? course->Find("gate " + std::to_string(m.gates)) : nullptr;
    if (last == nullptr) return Fail(std::string("no last gate on ") + m.course);
    const bool completed = Until(
        m.gates * 6.0f + 60,
        [&] { return content::Shown(engine_, "Canvas/MissionScreen/Complete"); },
        [&] {
          // Let go just before the last gate: its completion takes the buttons away.
          if (last->activeInScene() &&
              host::Distance(Flat(car_->position()), Flat(last->position())) < 14)
            pilot_->LetGo();
          else
            pilot_->Follow(*car_, *m.route, 19);
        });
    pilot_->LetGo();
    const double took = Seconds() - started;
    if (!completed)
      return Fail(std::string("the ") + m.name + " mission did not complete (clock " +
                  Decimals(m.clock()) + ")");
    Frames(2);  // the coin counter pays the bonus in its next frame
    const int paid = Coin_manager_script::coin_spe - balance;
    const int saved = engine_.preferences().GetInt(progress::kBalanceKey);
    Say(std::string(m.name) + ": " + std::to_string(m.gates) + " gates in " + Decimals(took) +
        " s, clock " + Decimals(m.clock()) + " at the finish; paid " + std::to_string(paid) +
        ", balance " + std::to_string(Coin_manager_script::coin_spe) + ", saved " +
        std::to_string(saved));
    if (paid < 5000) return Fail(std::string("no bonus for the ") + m.name + " mission");
    if (saved != Coin_manager_script::coin_spe) return Fail("the balance was not saved");
    StandStill();
    return true;
  }
};

// ---------------------------------------------------------------------------------------------
// The world's steps.

class WorldSteps : public WorldDriver {
 public:
  using WorldDriver::WorldDriver;

  // Each map button: the car stands at the map's start, lands on its wheels and drives 100 m
  // along the road.
  bool MapButtons() {
    const WorldMap& map = OpenWorldMap();
    for (int i = 0; i < kMapAreaCount; ++i) {
      if (!GoTo(i)) return false;
      const world::SpawnPoint& spawn = map.areas[static_cast<size_t>(i)].spawn;
      if (host::Distance(put_at_, spawn.position) > 0.01f)
        return Fail(std::string("the car is not at the ") + kMapNames[i] + " start");
      // The wheels' contact is that of the last step: let the car fall first.
      Frames(10);
      const long put = frames_;
      if (!Until(3, [&] { return Grounded(); }))
        return Fail(std::string("the car did not land at the ") + kMapNames[i] + " start: at (" +
                    Decimals(car_->position().x) + ", " + Decimals(car_->position().y) + ", " +
                    Decimals(car_->position().z) + "), wheels not all down");
      const double landed = (frames_ - put + 10) / static_cast<double>(kFramesPerSecond);
      float driven = 0;
      Vec3 last = car_->position();
      pilot_->Restart();
      const std::vector<Vec3>& road = map.areas[static_cast<size_t>(i)].course;
      const bool far = Until(
          25, [&] { return driven >= 100; },
          [&] {
            driven += host::Distance(Flat(car_->position()), Flat(last));
            last = car_->position();
            pilot_->Follow(*car_, road, 16);
          });
      Say(std::string(kMapNames[i]) + ": on all four wheels within " + Decimals(landed) +
          " s of the button, then drove " + Whole(driven) + " m, " + Whole(Speed() * 3.6f) +
          " km/h at the end");
      if (!far) return Fail(std::string("the car did not drive 100 m from the ") + kMapNames[i]);
      StandStill();
    }
    return true;
  }

  // Off the quay into the sea: the water puts the car back at the waterfront start.
  bool IntoTheSea() {
    if (!GoTo(0)) return false;
    Frames(kFramesPerSecond);
    const world::SpawnPoint& spawn = world::kWaterfront;
    const float h = spawn.angles.y * host::kDegToRad;
    const Vec3 sea = spawn.position + Vec3{std::cos(h), 0, -std::sin(h)} * 60 +
                     Vec3{std::sin(h), 0, std::cos(h)} * 25;
    bool left = false;
    const bool back = Until(
        20,
        [&] {
          const float d = host::Distance(car_->position(), spawn.position);
          if (d > 15) left = true;
          return left && d < 0.5f;
        },
        [&] { pilot_->Head(*car_, sea, 9); });
    pilot_->LetGo();
    if (!back) return Fail("the car did not come back from the sea");
    Say("into the sea at " + Whole(Speed() * 3.6f) + " km/h: back at the waterfront start (" +
        Whole(car_->position().x) + ", " + Whole(car_->position().z) + ")");
    StandStill();
    if (car_->position().z < -770) return Fail("the car rolled back into the sea");
    return true;
  }

  // At the mountain start, which leaves the car leaning, the reset button lifts it by 2 and
  // the wheel drive straightens its roll.
  bool ResetButton() {
    if (!GoTo(1)) return false;
    const Vec3 before = car_->position();
    const float roll = car_->eulerAngles().z;
    // The tap's frame lifts the car and straightens it, after that frame's physics step.
    if (!Click("Canvas/DrivingScreen/Controls/Reset")) return false;
    const float lifted = car_->position().y - before.y;
    const float after = Wrap(car_->eulerAngles().z);
    Say("reset: lifted " + Decimals(lifted) + ", roll " + Decimals(roll) + " -> " +
        Decimals(after));
    if (std::abs(lifted - 2) > 1e-3f) return Fail("the reset did not lift the car by 2");
    if (std::abs(after) > 0.05f) return Fail("the reset left the car's roll");
    Frames(2 * kFramesPerSecond);
    return true;
  }

  // Off the city's start, the respawn key puts the car on the nearest respawn point, on the
  // ground and at rest.
  bool RespawnKey() {
    if (!GoTo(2)) return false;
    Frames(kFramesPerSecond);
    pilot_->Restart();
    const std::vector<Vec3>& road = OpenWorldMap().areas[2].course;
    Until(
        12, [] { return false; }, [&] { pilot_->Follow(*car_, road, 14); });
    pilot_->LetGo();
    const Vec3 at = car_->position();
    SceneObject* points = engine_.FindByPath("SpawnPoints");
    SceneObject* best = &points->GetChild(0);
    for (SceneObject* p : points->children())
      if (host::Distance(p->position(), at) < host::Distance(best->position(), at)) best = p;
    host::Input& input = engine_.Get<host::Input>();
    input.PressKey(host::Key::kR);
    input.ReleaseKey(host::Key::kR);
    Frame();
    const Vec3 now = car_->position();
    const float sideways = host::Distance(Flat(now), Flat(best->position()));
    Say("respawn key at " + Whole(Speed() * 3.6f) + " km/h: at '" + best->name() + "', " +
        Decimals(best->position().y - now.y) + " below it");
    if (sideways > 0.1f) return Fail("the respawn key did not use the nearest point");
    if (!Until(3, [&] { return Grounded() && Speed() < 0.3f; }))
      return Fail("the respawned car did not stand on the ground");
    return true;
  }

  // The view key gives the side view, the camera button the close view.
  bool CameraViews() {
    SceneObject* camera = engine_.FindObject("Main Camera");
    auto* chase = camera ? camera->Get<DriftCamera>() : nullptr;
    if (chase == nullptr) return Fail("no chase camera");
    StandStill();
    host::Input& input = engine_.Get<host::Input>();
    const host::Key view_key = chase->advancedOptions.switchViewKey;
    input.PressKey(view_key);
    input.ReleaseKey(view_key);
    Frames(2);
    const SceneObject& side = *chase->sideView;
    const float off = host::Distance(camera->position(), side.position());
    Say("side view: the camera stands " + Decimals(off) + " from the rig's side point");
    if (!chase->m_ShowingSideView || off > 0.05f) return Fail("no side view");
    input.PressKey(view_key);
    input.ReleaseKey(view_key);
    Frames(2);
    if (!Click("Canvas/DrivingScreen/Controls/CameraView")) return false;
    Frames(2);
    const SceneObject& look = *chase->lookAtTarget;
    const SceneObject& follow = *chase->positionTarget;
    const float close = host::Distance(camera->position(), look.position());
    const float normal = host::Distance(follow.position(), look.position());
    Say("close view: the camera stands " + Decimals(close) + " from the look-at point (the " +
        "follow point is " + Decimals(normal) + " away)");
    if (close > normal / 3) return Fail("no close view");
    if (!Click("Canvas/DrivingScreen/Controls/CameraView")) return false;
    Frames(kFramesPerSecond);
    const float back = host::Distance(camera->position(), look.position());
    if (back < normal / 2) return Fail("the close view did not end");
    return true;
  }

  // Along the promenade: through the crates, which vanish a little later, and on into the
  // barrier, which loads the drag race. Distance coins come on the way.
  bool CratesCoinsAndBarrier() {
    if (!GoTo(0)) return false;
    Frames(kFramesPerSecond);
    SceneObject* crate = engine_.FindByPath("World/Props/Crate 3");
    if (crate == nullptr) return Fail("no crate");
    const int coins = Coin_manager_script::coin_spe;
    const Vec3 beyond{-150, car_->position().y, -742};
    // Past where the crate stood: a crate caught on the bumper rides along.
    const float crate_x = crate->position().x;
    const Vec3 target = crate->position() + Vec3{40, 0, 0};
    const bool hit = Until(
        40, [&] { return car_->position().x > crate_x + 5; },
        [&] { pilot_->Head(*car_, target, 12); });
    if (!hit) return Fail("the car did not reach the crates");
    StandStill(5);
    const bool gone = Until(8, [&] { return !crate->activeInScene(); });
    Say(std::string("crate ") + (gone ? "vanished" : "still there") + "; distance " +
        Decimals(shared::GraphOverlay::gesamt_meter) + " KM, coins " + std::to_string(coins) +
        " -> " + std::to_string(Coin_manager_script::coin_spe) + ", saved " +
        std::to_string(engine_.preferences().GetInt(progress::kBalanceKey)));
    if (!gone) return Fail("the crate did not vanish");
    if (Coin_manager_script::coin_spe <= coins || Coin_manager_script::coin_spe % 100 != 0 ||
        engine_.preferences().GetInt(progress::kBalanceKey) != Coin_manager_script::coin_spe)
      return Fail("no distance coins paid and saved");
    const bool loaded = Until(
        30, [&] { return engine_.activeSceneIndex() != kOpenWorldScene; },
        [&] {
          if (car_ != nullptr && !car_->destroyed()) pilot_->Head(*car_, beyond, 10);
        });
    if (!loaded || engine_.activeSceneIndex() != kDragRaceScene || !DestroyCubes::race_bool_start)
      return Fail("the barrier did not load the drag race");
    Say("the barrier loaded scene " + std::to_string(engine_.activeSceneIndex()) + " ('" +
        engine_.activeSceneName() + "')");
    return true;
  }
};

int Verdict(host::Engine& engine, bool ok, const char* done, const char* failed) {
  engine.log().Info(std::string("autoplay: ") + (ok ? done : failed));
  return ok ? 0 : 1;
}

}  // namespace

int RunMissionsAutoplay(host::Engine& engine) {
  MissionsDriver d(engine);
  if (!d.Load()) return 1;
  const WorldMap& map = OpenWorldMap();
  const MissionPlan plans[] = {
      {"waterfront", 0, "Canvas/MissionScreen/Back waterfront/Start", &map.areas[0].course,
       kCourseGates[0], "Course waterfront", [] { return start_mission::timer1.get(); }},
      {"mountain", 1, "Canvas/MissionScreen/Back mountain/Start", &map.areas[1].course,
       kCourseGates[1], "Course mountain", [] { return start_mission1::timer1.get(); }},
      {"city", 2, "Canvas/MissionScreen/Back city/Start", &map.areas[2].course, kCourseGates[2],
       "Course city", [] { return start_mission2::timer1.get(); }},
      {"airport", 3, "Canvas/MissionScreen/Back airport/Start", &map.areas[3].course,
       kCourseGates[3], "Course airport", [] { return start_mission4::timer1.get(); }},
      {"race arena", 4, "Canvas/MissionScreen/GridW2/Start", &map.areas[4].course, kCourseGates[4],
       "Course race arena", [] { return start_mission3::timer1.get(); }},
      {"race arena count-up", 4, "Canvas/MissionScreen/GridW2/StartCountUp", &map.count_up,
       kCountUpCourseGates, "Course race arena count-up",
       [] { return start_mission3::timer1.get(); }},
  };
  int completed = 0;
  for (const MissionPlan& m : plans)
    if (d.Play(m)) ++completed;
  d.Say(std::to_string(completed) + " of 6 missions completed; balance " +
        std::to_string(Coin_manager_script::coin_spe) + ", saved " +
        std::to_string(engine.preferences().GetInt(progress::kBalanceKey)) + "; " +
        Decimals(d.Seconds()) + " s of play");
  std::string kept = "best times kept:";
  for (int i = 0; i < shared::kBestDrag; ++i) {
    const int best = engine.preferences().GetInt(shared::kBestTimeKeys[i]);
    kept += std::string(i ? "," : "") + " " + plans[i].name + " " +
            (best > 0 ? shared::RunTimeText(best) : "none");
  }
  d.Say(kept);
  return Verdict(engine, completed == 6, "every mission completed and paid",
                 "not every mission completed");
}

int RunWorldAutoplay(host::Engine& engine) {
  WorldSteps d(engine);
  if (!d.Load()) return 1;
  const bool ok = d.MapButtons() && d.IntoTheSea() && d.ResetButton() && d.RespawnKey() &&
                  d.CameraViews() && d.CratesCoinsAndBarrier();
  return Verdict(engine, ok, "every step of the open world showed its effect",
                 "a step of the open world failed");
}

}  // namespace content
