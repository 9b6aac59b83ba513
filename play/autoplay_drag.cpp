/*
 * Plays the drag race scene from countdown to standstill and judges the outcome. RunDragAutoplay
 * calls Setup, Race and Report in that order, since the later two use pointers that Setup fills.
 * Race steps the engine one frame at a time: before the go it watches, between go and flag it lets
 * Drive press the on-screen buttons, and after the flag it waits for the car to stand. The frame
 * numbers of go and flag stay at -1 until their moment comes and so mark the phase of the race.
 */
#include "play/autoplay_drag.h"

#include <algorithm>
#include <string>

#include "content/layout/screens.h"
#include "content/scenes/scene_list.h"
#include "dragrace/car_controller_player.h"
#include "dragrace/gearbox.h"
#include "dragrace/tachometer.h"
#include "host/ui.h"
#include "play/autoplay.h"
#include "play/press_button.h"
#include "shared/best_time.h"
#include "shared/format.h"

namespace content {
namespace {

// Shift when the rev needle is this close (degrees) to the end of its sweep.
constexpr float kShiftMargin = 8.0f;
// Nitro goes in right after this shift, when it has the whole gear to push through.
constexpr int kNitroGear = 3;
// Countdown, race and braking take well under a minute; give up after two.
constexpr int kFrameLimit = 60 * 120;

std::string Decimal(double value) {
  return shared::ShortDecimalText(shared::RoundHalfEven(value, 2));
}

class DragDriver {
 public:
  explicit DragDriver(host::Engine& engine) : engine_(engine) {}

  // The first check must pass before the lookups below it, which go through controller_ and
  // canvas_. The two button pointers only prove that the buttons exist; the presses go by path.
  bool Setup() {
    engine_.LoadScene(kDragRaceScene);
    controller_ = engine_.FindFirst<CarControllerPlayer>();
    canvas_ = engine_.FindObject(kDragCanvasName);
    if (controller_ == nullptr || canvas_ == nullptr) {
      engine_.log().Error("autoplay: the drag race lacks its car or its canvas");
      return false;
    }
    gearbox_ = controller_->object().Get<Gearbox>();
    tachometer_ = controller_->object().Get<Tachometer>();
    gear_up_ = ButtonAt(kGearUpButtonPath);
    nitro_ = ButtonAt(kNitroButtonPath);
    if (!gearbox_ || !tachometer_ || !gear_up_ || !nitro_) {
      engine_.log().Error("autoplay: the drag car lacks its gearbox, tachometer or buttons");
      return false;
    }
    return true;
  }

  // Runs the race frame by frame until the car stands still after the flag.
  void Race() {
    Say("waiting out the countdown");
    for (int frame = 0; frame < kFrameLimit; ++frame) {
      RunFrames(engine_, 1);
      // The controller being enabled is the sign that the countdown is over. Until then everything
      // below is skipped, though the countdown's frames still count towards kFrameLimit.
      if (go_frame_ < 0) {
        if (!controller_->enabled()) continue;
        go_frame_ = Frame();
        Say("go");
      }
      float speed = controller_->GetCurrentSpeed();
      top_speed_ = std::max(top_speed_, speed);
      if (flag_frame_ < 0 && controller_->isFinished) {
        flag_frame_ = Frame();
        Say("flag after " + Decimal(Seconds(flag_frame_)) + " s at speed " + Decimal(speed));
      }
      // AtRest has to run on each frame after the flag, because every call also stores the
      // position that the next one compares with.
      if (flag_frame_ >= 0) {
        if (AtRest()) break;
        continue;
      }
      Drive(speed);
    }
  }

  bool Report() {
    Say("top speed " + Decimal(top_speed_));
    host::SceneObject* panel = canvas_->Find(kGameOverPanelPath);
    host::SceneObject* result = canvas_->Find(kResultTextPath);
    std::string shown =
        panel && panel->activeInScene() && result ? result->Get<host::Text>()->text : std::string();
    bool rest = flag_frame_ >= 0 && AtRest();
    Say("result panel: " + (shown.empty() ? std::string("not shown") : "\"" + shown + "\"") +
        (rest ? ", car at rest" : ", car still moving"));
    const int best = engine_.preferences().GetInt(shared::kBestTimeKeys[shared::kBestDrag]);
    Say("best time kept: " + (best > 0 ? shared::RunTimeText(best) : std::string("none")));
    return shown == "FINISH" && rest;
  }

 private:
  // A tap on a button is clicked in the next frame's input phase: what it did is told then.
  void Drive(float speed) {
    if (shift_pending_) {
      shift_pending_ = false;
      Say("shift to gear " + std::to_string(gearbox_->currentTransfer) + " at speed " +
          Decimal(speed) + " after " + Decimal(Seconds(Frame())) + " s");
    }
    float top = gearbox_->maxTransferSpeed;
    int gear = gearbox_->currentTransfer;
    // The needle's angle falls as the speed rises, so near the end means at or below the limit:
    // with a final angle of -100, a shift is due from -92 down.
    bool near_end =
        tachometer_->GetArrowAngle(top, speed) <= tachometer_->GetMaxAngle() + kShiftMargin;
    if (gear < Gearbox::MAX_TRANSFER && near_end)
      shift_pending_ = PressButton(engine_, Path(kGearUpButtonPath), 1);
    // The flag is set before the press, so there is one attempt, whatever the press returns.
    // Finger 2 keeps this tap apart from a shift tapped with finger 1.
    if (!nitro_fired_ && gearbox_->currentTransfer == kNitroGear) {
      nitro_fired_ = true;
      PressButton(engine_, Path(kNitroButtonPath), 2);
      Say("nitro at speed " + Decimal(speed));
    }
  }

  static std::string Path(const char* button) {
    return std::string(kDragCanvasName) + "/" + button;
  }

  // Standing still: no speed left and the position did not change over the last frame.
  bool AtRest() {
    host::Vec3 now = controller_->object().position();
    bool still = controller_->GetCurrentSpeed() == 0 && now == last_position_;
    last_position_ = now;
    return still;
  }

  host::Button* ButtonAt(const char* path) const {
    host::SceneObject* o = canvas_->Find(path);
    return o ? o->Get<host::Button>() : nullptr;
  }

  long Frame() const { return engine_.time().frameCount; }
  // Counts from the go at 60 frames a second: go at frame 200 and flag at frame 950 give 750 / 60
  // = 12.5 s.
  double Seconds(long frame) const { return static_cast<double>(frame - go_frame_) / 60.0; }
  void Say(const std::string& line) { content::Say(engine_, line); }

  host::Engine& engine_;
  CarControllerPlayer* controller_ = nullptr;
  Gearbox* gearbox_ = nullptr;
  Tachometer* tachometer_ = nullptr;
  host::SceneObject* canvas_ = nullptr;
  host::Button* gear_up_ = nullptr;
  host::Button* nitro_ = nullptr;
  long go_frame_ = -1;
  long flag_frame_ = -1;
  float top_speed_ = 0;
  bool nitro_fired_ = false;
  bool shift_pending_ = false;
  host::Vec3 last_position_;
};

}  // namespace

int RunDragAutoplay(host::Engine& engine) {
  DragDriver driver(engine);
  if (!driver.Setup()) return 1;
  driver.Race();
  return driver.Report() ? 0 : 1;
}

}  // namespace content
