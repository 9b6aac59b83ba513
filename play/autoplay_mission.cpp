/*
 * Plays a gate mission by setting the car's position straight onto the marker, the gates and the
 * finish instead of steering it. Setup has to succeed first, since the other methods use the three
 * scene objects it finds. Both attempts enter the marker, press start and pass gates in that
 * order; the first stops early and waits for the clock, the second goes on to the finish. Progress
 * is read from the statics of start_mission and from the panels that show.
 */
#include "play/autoplay_mission.h"

#include <string>

#include "content/models/car_model.h"
#include "content/scenes/open_world_scene.h"
#include "content/scenes/scene_list.h"
#include "host/ui.h"
#include "missions/start_mission.h"
#include "play/autoplay.h"
#include "play/press_button.h"
#include "progress/coin_gameobject.h"
#include "progress/coin_manager_script.h"
#include "shared/format.h"

namespace content {
namespace {

// Enough frames for at least one physics step to see where the car now is.
constexpr int kFramesPerMove = 3;

class MissionDriver {
 public:
  explicit MissionDriver(host::Engine& engine) : engine_(engine) {}

  bool Setup() {
    engine_.LoadScene(kOpenWorldScene);
    car_ = engine_.FindObject(kPlayerCarNames[0]);
    marker_ = engine_.FindObject(start_mission::kMarkerName);
    course_ = engine_.FindByPath("World/Course waterfront");
    if (!car_ || !marker_ || !course_) {
      engine_.log().Error("autoplay: the open world lacks the car, the marker or the course");
      return false;
    }
    return true;
  }

  // Each move runs its own frames, so physics sees the car inside the marker before the second
  // move takes it out.
  void EnterMarker() {
    Say("driving into the marker '" + marker_->name() + "'");
    MoveCar(marker_->position());
    MoveCar(marker_->position() + host::Vec3{0, 0, -20});  // and out again
    Say(std::string("mission screen ") + (Shown("Canvas/MissionScreen") ? "up" : "missing") +
        ", clock " + shared::WholeNumberText(start_mission::timer1));
  }

  void PressStart() {
    Say("pressing start");
    PressButton(engine_, "Canvas/MissionScreen/Back waterfront/Start");
    content::RunFrames(engine_, 1);
  }

  // Drives through the next `count` gates of the course, in order.
  void PassGates(int count) {
    for (int n = 0; n < count; ++n) {
      // Looked up anew each round, because passing a gate changes which one is active.
      host::SceneObject* gate = ActiveGate();
      if (gate == nullptr) {
        Say("no gate of the course is shown");
        return;
      }
      MoveCar(gate->position());
      int passed = ++gates_passed_;
      // Logs gates 1, 2 and 3, then 10, 20, 30 and so on.
      if (passed % 10 == 0 || passed <= 3)
        Say("through " + gate->name() + ": counter " + CounterText() + ", clock " +
            shared::WholeNumberText(start_mission::timer1));
    }
  }

  // Polls time_bool every 30 frames, so the panel is looked at up to 30 frames after the clock
  // stopped.
  void WaitForTimeOut() {
    Say("waiting for the clock to run out");
    while (start_mission::time_bool) content::RunFrames(engine_, 30);
    Say(std::string("game over panel ") +
        (Shown("Canvas/MissionScreen/GameOver") ? "up" : "missing"));
  }

  // The move onto the last gate runs three frames, in which the finish can already be armed and
  // entered. Only when that has not completed the mission is the car moved there.
  void Finish() {
    if (Completed()) {
      Say("the last gate armed the finish and the car's own entry of it completed the mission");
    } else {
      Say(std::string("finish armed: ") + (start_mission::true_false ? "yes" : "no") +
          "; driving into the finish");
      if (host::SceneObject* finish = course_->Find("finish")) MoveCar(finish->position());
    }
    content::RunFrames(engine_, 2);
    Say("balance " + std::to_string(Coin_manager_script::coin_spe));
  }

  bool Completed() const { return Shown("Canvas/MissionScreen/Complete"); }
  void StartAttempt() { gates_passed_ = 0; }
  // Counts every child but one as a gate. If that were too many, PassGates would end early on the
  // null from ActiveGate.
  int gates() const { return static_cast<int>(course_->childCount()) - 1; }  // minus the finish

 private:
  void Say(const std::string& line) { content::Say(engine_, line); }

  void MoveCar(host::Vec3 where) {
    car_->SetPosition(where);
    content::RunFrames(engine_, kFramesPerMove);
  }

  host::SceneObject* ActiveGate() const {
    for (host::SceneObject* child : course_->children())
      if (child->activeFlag() && child->name() != "finish") return child;
    return nullptr;
  }

  bool Shown(const char* path) const { return content::Shown(engine_, path); }

  std::string CounterText() const {
    host::SceneObject* counter = engine_.FindByPath("Canvas/Counter/CounterText");
    return counter ? counter->Get<host::Text>()->text : "?";
  }

  host::Engine& engine_;
  // Owned by the scene, and usable only while the world that Setup loaded stays loaded.
  host::SceneObject* car_ = nullptr;
  host::SceneObject* marker_ = nullptr;
  host::SceneObject* course_ = nullptr;
  int gates_passed_ = 0;
};

}  // namespace

int RunMissionAutoplay(host::Engine& engine) {
  MissionDriver driver(engine);
  if (!driver.Setup()) return 1;

  engine.log().Info("autoplay: first attempt");
  driver.EnterMarker();
  driver.PressStart();
  driver.PassGates(3);
  driver.WaitForTimeOut();

  // The scene is not loaded again, so this attempt starts from the state the game over left.
  engine.log().Info("autoplay: second attempt");
  driver.StartAttempt();
  driver.EnterMarker();
  driver.PressStart();
  driver.PassGates(driver.gates());
  driver.Finish();

  bool done = driver.Completed();
  engine.log().Info(done ? "autoplay: mission complete" : "autoplay: the mission did not complete");
  return done ? 0 : 1;
}

}  // namespace content
