/*
 * Fills in audio clips by script type: each table pairs a pointer to an audio source member with a
 * sound, and one template searches the scene for scripts of that type and applies the rows. Only
 * scripts already in the scene are found, so one added later gets nothing.
 */
#include "content/scene_sounds.h"

#include "content/synth.h"
#include "dragrace/sound_controller.h"
#include "host/audio_source.h"
#include "vehicle/touch_button2.h"

namespace content {
namespace {

template <class T>
struct SoundRow {
  // A pointer to member, so one row serves each instance of the script.
  host::Ref<host::AudioSource> T::*source;
  Sound sound;
};

constexpr SoundRow<TouchButton2> kAccelerateSounds[] = {
    {&TouchButton2::audioSource, Sound::kEngineRumble},
    {&TouchButton2::audioSource1, Sound::kEngineIntake},
    {&TouchButton2::audioSource2, Sound::kEngineIdle},
    {&TouchButton2::audioSource3, Sound::kEngineLow},
    {&TouchButton2::audioSource4, Sound::kEngineMid},
    {&TouchButton2::audioSource5, Sound::kEngineHigh},
    {&TouchButton2::audioSource6, Sound::kEngineTop},
};

constexpr SoundRow<SoundController> kDragCarSounds[] = {
    {&SoundController::gearSound, Sound::kGearChange},
    {&SoundController::engineSound, Sound::kDragEngine},
    {&SoundController::nitroSound, Sound::kNitro},
    {&SoundController::slippageSound, Sound::kTyreSqueal},
    {&SoundController::brakingSound, Sound::kBrake},
};

template <class T, size_t N>
void Give(host::Engine& engine, const SoundRow<T> (&rows)[N]) {
  for (host::SceneObject* root : engine.rootObjects())
    for (T* script : root->FindAllInSubtree<T>(true))
      for (const SoundRow<T>& row : rows) {
        host::AudioSource* source = (script->*row.source).get();
        // Skips a member that was never set as well as a clip that already has samples.
        if (source == nullptr || source->clip.samples) continue;
        // The scene's name for the clip stays: scripts and tests know it by that.
        std::string name = source->clip.name;
        // This overwrites the name too, hence the copy above; an unnamed source takes the new
        // clip's own name.
        source->clip = Clip(row.sound);
        if (!name.empty()) source->clip.name = name;
      }
}

}  // namespace

void GiveSoundsTheirClips(host::Engine& engine) {
  Give(engine, kAccelerateSounds);
  Give(engine, kDragCarSounds);
}

}  // namespace content
