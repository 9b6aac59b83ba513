#include "dragrace/countdown.h"

#include <string>

#include "dragrace/car_controller_player.h"

void Countdown::onStart() {
  // Only the race step waits; the gear and nitro buttons stay live.
  carController->set_enabled(false);
  Beep(beepSound);  // for the first number, the scene's own
}

void Countdown::Beep(const host::AudioClip& clip) {
  if (clip.samples) engine().audio().PlayInterfaceSound(clip, 0.8f, engine().time().frameCount);
}

void Countdown::onFrame() {
  time -= engine().time().frameTime;
  // At most one step per frame, however long the frame.
  if (time <= static_cast<float>(count)) {
    count -= 1;
    countdownText->text = std::to_string(count);
    if (count >= 0) Beep(count > 0 ? beepSound : goSound);
    if (count == 0) {
      countdownText->object().SetActiveFlag(false);
      carController->set_enabled(true);
    }
  }
}
