/*
 * Turns the published speed into engine sound and the press into motor torque. HoldButton's frame
 * step runs BeforeRamp first, which sets pitches, volumes and band objects, then WhileHeld or
 * WhileReleased, which set the torque and flag that WheelDrive reads, and last AfterClamp. Bands 2
 * to 5 share one loop over a table of member pointers.
 */
#include "vehicle/touch_button2.h"

#include <limits>

#include "shared/state.h"
#include "vehicle/drift_camera.h"
#include "vehicle/touch_button3.h"
#include "vehicle/wheel_drive.h"

namespace {

// Bands 2 to 5 of the engine sound; the speed s (km/h) is inside when lower <= s < upper.
struct SoundBand {
  float lower;
  float upper;
  bool TouchButton2::*entry;
  host::ObjectRef TouchButton2::*object;
  host::Ref<host::AudioSource> TouchButton2::*source;
  float entry_pitch;
};

// Keeps the last band open at the top: a finite speed is below infinity.
constexpr float kNoLimit = std::numeric_limits<float>::infinity();

const SoundBand kBands[] = {
    {40, 90, &TouchButton2::hallo, &TouchButton2::ash2, &TouchButton2::audioSource3, 0.85f},
    {90, 135, &TouchButton2::hallo3, &TouchButton2::ash3, &TouchButton2::audioSource4, 0.9f},
    {135, 180, &TouchButton2::hallo4, &TouchButton2::ash4, &TouchButton2::audioSource5, 0.95f},
    {180, kNoLimit, &TouchButton2::hallo5, &TouchButton2::ash5, &TouchButton2::audioSource6, 1.0f},
};

}  // namespace

void TouchButton2::onStart() { ash2->SetActiveFlag(false); }

void TouchButton2::BeforeRamp() {
  const float s = shared::Speedometer::gkwh;
  // At 120 km/h the pitch is 120 / 100 + 0.8 = 2.0.
  audioSource->set_pitch(s / 100 + 0.8f);
  if (s < 40) {
    ash1->SetActiveFlag(true);
    audioSource2->set_pitch(s / 100 + 0.8f);
  } else {
    audioSource2->set_pitch(0.8f);
    ash1->SetActiveFlag(false);
  }
  for (const SoundBand& band : kBands) {
    // A reference, so that writing entry changes the button's own flag.
    bool& entry = this->*band.entry;
    host::SceneObject& object = *(this->*band.object);
    host::AudioSource& source = *(this->*band.source);
    if (s >= band.lower && s < band.upper) {
      if (entry) {
        object.SetActiveFlag(true);
        source.set_volume(1);
        source.set_pitch(band.entry_pitch);
        entry = false;
        if (&band == &kBands[0]) engine().log().Debug("sensor");
      }
      // Also runs on the entry frame. At 110 km/h in the 90 to 135 band the pitch is (110 - 90) /
      // 100 + 0.9 = 1.1.
      source.set_pitch((s - band.lower) / 100 + band.entry_pitch);
    } else {
      // Arms the entry step again, so the next time the speed enters this band the object is shown
      // and the volume restored.
      entry = true;
      object.SetActiveFlag(false);
      source.set_volume(0);
      source.set_pitch(0.8f);
    }
  }
}

void TouchButton2::WhileHeld() {
  hallo1 = 1450.0f;
  WheelDrive::bool1 = true;
  if (TouchButton3::is_down) {
    // Back from the side view that the brake-and-reverse button turned to.
    DriftCamera::back_licht_steurung = true;
    TouchButton3::is_down = false;
  }
}

void TouchButton2::WhileReleased() {
  hallo1 = 0.0f;
  WheelDrive::bool1 = false;
}

void TouchButton2::AfterClamp() { audioSource1->set_pitch(audioSource->pitch()); }
