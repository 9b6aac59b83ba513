#include "content/sounds/scene_sounds.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/sounds/synth.h"
#include "dragrace/car_controller_player.h"
#include "dragrace/countdown.h"
#include "dragrace/gearbox.h"
#include "dragrace/sound_controller.h"
#include "host/impact_sound.h"
#include "host/input.h"
#include "host/physics.h"
#include "host/render/camera.h"
#include "host/traffic/traffic.h"
#include "host/ui.h"
#include "host/vehicle/vehicle.h"
#include "host/vehicle/walker.h"
#include "missions/challange_script.h"
#include "missions/challange_script1.h"
#include "missions/challange_script2.h"
#include "missions/challange_script3.h"
#include "missions/challange_script4.h"
#include "missions/challange_script5.h"
#include "missions/start_mission.h"
#include "missions/start_mission1.h"
#include "missions/start_mission2.h"
#include "missions/start_mission3.h"
#include "missions/start_mission4.h"
#include "shared/state.h"
#include "vehicle/car_control_script1.h"
#include "vehicle/touch_button2.h"
#include "vehicle/wheel_drive.h"
#include "world/enable_object.h"
#include "world/testsound.h"
#include "world/water_collider.h"

namespace content {
namespace {

template <class T>
struct SoundRow {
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

// The car-sound test rig by the waterfront: an engine that revs while the pointer is held.
constexpr SoundRow<testsound> kTestRigSounds[] = {
    {&testsound::audioSource, Sound::kEngineRumble},
    {&testsound::audioSource1, Sound::kEngineIntake},
    {&testsound::audioSource2, Sound::kEngineTop},
};

constexpr SoundRow<CarControlScript1> kKeyboardCarSounds[] = {
    {&CarControlScript1::audio, Sound::kCarEngine},
};

// The level of each layer in the mix (the scripts set their volumes 0 or 1): the open world's
// seven engine layers sound together, the drag car's five one by one.
constexpr float kGasLayerLevel[] = {0.3f, 0.16f, 0.26f, 0.24f, 0.24f, 0.24f, 0.24f};
constexpr float kDragEngineLevel = 0.6f;
constexpr float kNitroLevel = 0.3f;
constexpr float kGearLevel = 0.8f;
constexpr float kLaunchSquealLevel = 0.35f;
constexpr float kBrakeLevel = 0.35f;
constexpr float kKeyboardEngineLevel = 0.55f;
// Seconds into the engine start clip where the engine catches.
constexpr float kEngineCatches = 0.55f;
constexpr float kSquealLevel = 0.4f;
constexpr float kTrafficEngineVolume = 0.45f;
// The drag car's wheels spin at the launch until this speed.
constexpr float kLaunchSpinSpeed = 14;
// The drag car's brakes screech this long at full level, then die away over `kBrakeFade` s.
constexpr float kBrakeBite = 0.3f;
constexpr float kBrakeFade = 0.5f;

template <class T>
std::vector<T*> All(host::Engine& engine) {
  std::vector<T*> out;
  for (host::SceneObject* root : engine.rootObjects())
    for (T* t : root->FindAllInSubtree<T>(true)) out.push_back(t);
  return out;
}

host::AudioClip Named(const host::AudioClip& scene_clip, Sound sound) {
  // The scene's name for the clip stays: scripts and tests know it by that.
  host::AudioClip clip = Clip(sound);
  if (!scene_clip.name.empty()) clip.name = scene_clip.name;
  return clip;
}

template <class T, size_t N>
void Give(host::Engine& engine, const SoundRow<T> (&rows)[N]) {
  for (T* script : All<T>(engine))
    for (const SoundRow<T>& row : rows) {
      host::AudioSource* source = (script->*row.source).get();
      if (source == nullptr || source->clip.samples) continue;
      source->clip = Named(source->clip, row.sound);
    }
}

// Every camera that draws the screen is where the player may hear from; the one drawn on top
// is what the player sees.
void GiveEars(host::Engine& engine) {
  for (host::Camera* camera : All<host::Camera>(engine)) {
    if (camera->target || camera->object().Get<host::Ears>() != nullptr) continue;
    camera->object().Add<host::Ears>().rank = -camera->depth;
  }
}

void GiveClicks(host::Engine& engine) {
  for (host::Button* button : All<host::Button>(engine))
    if (!button->clickSound.samples) button->clickSound = Clip(Sound::kClick);
}

host::ImpactSound& Impact(host::SceneObject& o, Sound sound) {
  auto* impact = o.Get<host::ImpactSound>();
  if (impact == nullptr) impact = &o.Add<host::ImpactSound>();
  impact->clip = Clip(sound);
  return *impact;
}

template <class Gate>
void GiveGateSounds(host::Engine& engine) {
  for (Gate* gate : All<Gate>(engine)) gate->passSound = Clip(Sound::kGatePassed);
}

// The mission panels sound as they come up: heard past the mission screen's silenced volume.
template <class Mission>
void GivePanelSounds(host::Engine& engine) {
  for (Mission* m : All<Mission>(engine)) {
    for (auto [panel, sound] : {std::pair{m->Complete.get(), Sound::kMissionComplete},
                                std::pair{m->Game_over.get(), Sound::kGameOver}}) {
      if (panel == nullptr || panel->template Get<host::AudioSource>() != nullptr) continue;
      host::AudioSource& s = panel->template Add<host::AudioSource>();
      s.clip = Clip(sound);
      s.positional = false;
      s.interface = true;
      s.playsWhenActive = true;
    }
  }
}

// A squeal source on every car the player drives on wheels, silent until they slip.
template <class Driver>
void GiveTyres(host::Engine& engine, std::vector<host::ObjectRef>& cars) {
  for (Driver* d : All<Driver>(engine)) {
    host::SceneObject& car = d->object();
    Impact(car, Sound::kCrash);
    if (car.Find("TyreSqueal") != nullptr) continue;
    host::SceneObject& at = engine.CreateObject("TyreSqueal", &car);
    host::AudioSource& squeal = at.Add<host::AudioSource>();
    squeal.clip = Clip(Sound::kTyreSqueal);
    squeal.loop = true;
    squeal.volumeScale = 0;
    squeal.playsWhenActive = true;
    squeal.Play();
    cars.emplace_back(car);
  }
}

float Approach(float value, float target, float dt, float seconds) {
  if (seconds <= 0) return target;
  return value + (target - value) * std::min(1.0f, dt / seconds);
}

}  // namespace

void GiveSoundsTheirClips(host::Engine& engine) {
  Give(engine, kAccelerateSounds);
  Give(engine, kDragCarSounds);
  Give(engine, kKeyboardCarSounds);
  Give(engine, kTestRigSounds);
  GiveEars(engine);
  GiveClicks(engine);
  for (Countdown* c : All<Countdown>(engine)) {
    c->beepSound = Clip(Sound::kCountdownBeep);
    c->goSound = Clip(Sound::kCountdownGo);
  }
  GiveGateSounds<challange_script>(engine);
  GiveGateSounds<challange_script1>(engine);
  GiveGateSounds<challange_script2>(engine);
  GiveGateSounds<challange_script3>(engine);
  GiveGateSounds<challange_script4>(engine);
  GiveGateSounds<challange_script5>(engine);
  GivePanelSounds<start_mission>(engine);
  GivePanelSounds<start_mission1>(engine);
  GivePanelSounds<start_mission2>(engine);
  GivePanelSounds<start_mission3>(engine);
  GivePanelSounds<start_mission4>(engine);
  for (host::vehicle::Vehicle* v : All<host::vehicle::Vehicle>(engine)) {
    v->startSound = Clip(Sound::kEngineStart);
    v->stopSound = Clip(Sound::kEngineStop);
  }
  for (host::vehicle::Walker* w : All<host::vehicle::Walker>(engine))
    w->footstepSound = Clip(Sound::kFootstep);
  // Crates and cones knocked over; the sea splashes whatever speed a car falls in at.
  for (enable_object* prop : All<enable_object>(engine)) {
    host::ImpactSound& knock = Impact(prop->object(), Sound::kCrateKnock);
    knock.quietest = 1;
  }
  for (water_collider* sea : All<water_collider>(engine)) {
    host::ImpactSound& splash = Impact(sea->object(), Sound::kSplash);
    splash.quietest = 0;
    splash.onTriggers = true;
    splash.interval = 1;
  }
  // Traffic cars: their own quieter engine, heard while they are out, fading with distance.
  for (host::traffic::TrafficCar* t : All<host::traffic::TrafficCar>(engine)) {
    host::SceneObject& car = t->object();
    Impact(car, Sound::kCrash).quietest = 3;
    if (car.Get<host::AudioSource>() != nullptr) continue;
    host::AudioSource& hum = car.Add<host::AudioSource>();
    hum.clip = Clip(Sound::kTrafficEngine);
    hum.loop = true;
    hum.set_volume(kTrafficEngineVolume);
    hum.playsWhenActive = true;
    hum.Play();
  }
  engine.Get<SceneMix>().Bind(engine);
}

// --- the mix ---------------------------------------------------------------------------------

float SceneMix::DragEnginePitch(float revs, int gear) {
  // From a low idle to the top of each gear, quicker near the top; a higher gear revs a little
  // higher, as the engine pulls harder.
  const float r = std::clamp(revs, 0.0f, 1.15f);
  return (0.3f + 0.7f * std::pow(r, 1.3f)) *
         (1 + 0.04f * static_cast<float>(std::clamp(gear, 1, 6) - 1));
}

float SceneMix::Squeal(float forwardSlip, float sidewaysSlip) {
  // Rolling, cornering gently and driving or braking at the tyres' grip stay quiet (the wheels
  // then slip by up to 0.8 of the ground's speed); a slide, a wheel spinning past the ground or
  // one locked under the brake squeals the more it slips.
  const float side = (std::abs(sidewaysSlip) - 0.2f) / 0.5f;
  const float spin = (forwardSlip - 1.0f) / 0.5f;
  const float lock = (-forwardSlip - 0.9f) / 0.1f;
  return std::clamp(std::max({side, spin, lock}), 0.0f, 1.0f);
}

void SceneMix::Bind(host::Engine& engine) {
  drag_.clear();
  for (CarControllerPlayer* car : All<CarControllerPlayer>(engine)) {
    std::vector<SoundController*> sounds = car->object().FindAllInSubtree<SoundController>(true);
    Gearbox* gearbox = car->object().Get<Gearbox>();
    if (sounds.empty() || gearbox == nullptr) continue;
    drag_.push_back({*sounds.front(), *car, *gearbox});
  }
  gas_.clear();
  for (TouchButton2* gas : All<TouchButton2>(engine)) gas_.emplace_back(*gas);
  keyboard_cars_.clear();
  for (CarControlScript1* car : All<CarControlScript1>(engine))
    keyboard_cars_.push_back({host::Ref<CarControlScript1>(*car)});
  std::vector<host::ObjectRef> cars;
  GiveTyres<WheelDrive>(engine, cars);
  GiveTyres<CarControlScript1>(engine, cars);
  tyres_.clear();
  for (const host::ObjectRef& car : cars) {
    Tyres t;
    t.car = car;
    for (host::WheelCollider* w : car->FindAllInSubtree<host::WheelCollider>(true))
      t.wheels.emplace_back(*w);
    if (host::SceneObject* at = car->Find("TyreSqueal"))
      if (host::AudioSource* s = at->Get<host::AudioSource>()) t.squeal = *s;
    tyres_.push_back(std::move(t));
  }
  coins_ = shared::Coin_manager_script::coin_spe;
  // The balance is loaded as the scene starts: that is no payment.
  coins_from_frame_ = engine.time().frameCount + 3;
}

void SceneMix::OnPhase(host::FramePhase phase, host::Engine& engine) {
  if (phase != host::FramePhase::kFrameEnd) return;
  const float dt = engine.time().unscaledFrameTime;
  for (DragCar& d : drag_) MixDragCar(engine, d, dt);
  for (const host::Ref<TouchButton2>& gas : gas_)
    if (TouchButton2* g = gas.get()) MixOpenWorldEngine(engine, *g, dt);
  for (KeyboardCar& car : keyboard_cars_) MixKeyboardCar(engine, car, dt);
  for (Tyres& t : tyres_) MixTyres(t, dt);
  MixTraffic(engine);
  MixCoins(engine);
}

void SceneMix::MixDragCar(host::Engine&, DragCar& d, float dt) {
  SoundController* sounds = d.sounds.get();
  CarControllerPlayer* car = d.car.get();
  Gearbox* gearbox = d.gearbox.get();
  if (sounds == nullptr || car == nullptr || gearbox == nullptr) return;
  const float top = gearbox->maxTransferSpeed;
  const float speed = car->currentSpeed;
  const bool racing = car->enabled() && !car->isFinished;
  const float revs = racing && top > 0 ? speed / top : 0;
  // Waiting at the line the engine idles softly; on the throttle it is loud, louder on nitro.
  d.load = Approach(d.load, racing ? (car->isNitro ? 1.0f : 0.85f) : 0.45f, dt, 0.12f);
  if (host::AudioSource* engine_sound = sounds->engineSound.get()) {
    const float set = std::max(std::abs(engine_sound->pitch()), 0.05f);
    engine_sound->pitchScale = DragEnginePitch(revs, gearbox->currentTransfer) / set;
    engine_sound->volumeScale = kDragEngineLevel * d.load;
  }
  if (host::AudioSource* nitro = sounds->nitroSound.get()) nitro->volumeScale = kNitroLevel;
  if (host::AudioSource* gear = sounds->gearSound.get()) gear->volumeScale = kGearLevel;
  // The tyres spin only as the car leaves the line in first gear.
  if (host::AudioSource* slip = sounds->slippageSound.get()) {
    const bool launching = racing && gearbox->currentTransfer == 1 && speed < kLaunchSpinSpeed;
    slip->volumeScale = launching ? kLaunchSquealLevel * (1 - speed / kLaunchSpinSpeed) : 0.0f;
  }
  // A short screech as the brakes bite at the flag, not all the way to a stop.
  if (host::AudioSource* brake = sounds->brakingSound.get()) {
    if (brake->starts() != d.brakeStarts) {
      d.brakeStarts = brake->starts();
      d.braking = 0;
    }
    if (brake->playing()) d.braking += dt;
    const float fade =
        d.braking < kBrakeBite ? 1.0f : std::exp(-(d.braking - kBrakeBite) / kBrakeFade);
    brake->volumeScale = kBrakeLevel * fade;
  }
}

void SceneMix::MixOpenWorldEngine(host::Engine& engine, TouchButton2& gas, float dt) {
  // On the throttle: the accelerate button, the keys, or the brake button driving backwards.
  const float axis = std::abs(engine.Get<host::Input>().Axis("Vertical"));
  const bool reversing = shared::TouchButton3::is_down && shared::TouchButton3::hallo2 < 0;
  const float throttle = std::max({gas.buttonInput, axis, reversing ? 1.0f : 0.0f});
  load_ = Approach(load_, std::clamp(throttle, 0.0f, 1.0f), dt, 0.15f);
  const float speed = shared::Speedometer::gkwh;
  // On load the engine is loud; coasting, a softer idle.
  const float load = 0.3f + 0.7f * load_;
  host::AudioSource* layers[] = {gas.audioSource.get(),  gas.audioSource1.get(),
                                 gas.audioSource2.get(), gas.audioSource3.get(),
                                 gas.audioSource4.get(), gas.audioSource5.get(),
                                 gas.audioSource6.get()};
  // The speed band sounding now is the engine's gear: its pitch climbs through the band and
  // falls back as the next band comes in. The two layers that always play take that pitch too,
  // so the whole engine shifts, instead of climbing on past every band.
  float revs = layers[2] != nullptr ? std::abs(layers[2]->pitch()) : 1.0f;
  if (speed >= 40)
    for (size_t band = 3; band < std::size(layers); ++band)
      if (layers[band] != nullptr && layers[band]->volume() > 0)
        revs = std::abs(layers[band]->pitch());
  for (size_t i = 0; i < std::size(layers); ++i) {
    if (layers[i] == nullptr) continue;
    if (i < 2) layers[i]->pitchScale = revs / std::max(std::abs(layers[i]->pitch()), 0.05f);
    float level = kGasLayerLevel[i];
    if (i == 1)
      level *= 0.2f + 0.8f * load_;  // intake
    else if (i == 2)
      level *= std::clamp(1 - speed / 50, 0.15f, 1.0f);  // idle
    else
      level *= load;
    layers[i]->volumeScale = level;
  }
}

void SceneMix::MixKeyboardCar(host::Engine& engine, KeyboardCar& k, float dt) {
  CarControlScript1* car = k.car.get();
  host::AudioSource* sound = car != nullptr ? car->audio.get() : nullptr;
  if (sound == nullptr) return;
  if (sound->starts() != k.starts) {
    k.starts = sound->starts();
    k.running = 0;
  }
  k.running += dt;
  // The engine catches as the starter's whirr ends (the start clip), then idles.
  const float caught = std::clamp((k.running - kEngineCatches) / 0.1f, 0.0f, 1.0f);
  const float throttle =
      car->isRunning() ? std::abs(engine.Get<host::Input>().Axis("Vertical")) : 0.0f;
  keyboard_load_ = Approach(keyboard_load_, std::clamp(throttle, 0.0f, 1.0f), dt, 0.15f);
  sound->volumeScale = kKeyboardEngineLevel * caught * (0.4f + 0.6f * keyboard_load_);
}

void SceneMix::MixTyres(Tyres& t, float dt) {
  host::AudioSource* squeal = t.squeal.get();
  host::SceneObject* car = t.car.get();
  if (squeal == nullptr || car == nullptr) return;
  float slip = 0;
  const host::RigidBody* body = car->Get<host::RigidBody>();
  // Standing or creeping, the slip figures mean nothing.
  if (body != nullptr && Length(body->velocity()) > 2.5f) {
    for (const host::Ref<host::WheelCollider>& w : t.wheels) {
      host::WheelHit hit;
      if (host::WheelCollider* wheel = w.get(); wheel && wheel->GroundHit(hit))
        slip = std::max(slip, Squeal(hit.forwardSlip, hit.sidewaysSlip));
    }
  }
  // A squeal starts at once and dies away a little slower.
  t.level = Approach(t.level, slip, dt, slip > t.level ? 0.03f : 0.12f);
  squeal->volumeScale = kSquealLevel * t.level;
  squeal->pitchScale = 0.92f + 0.16f * t.level;
}

void SceneMix::MixTraffic(host::Engine& engine) {
  const auto& traffic_clip = Clip(Sound::kTrafficEngine).samples;
  for (host::AudioSource* s : engine.audio().sources()) {
    if (s->clip.samples != traffic_clip || !s->playing()) continue;
    const auto* car = s->object().Get<host::traffic::TrafficCar>();
    if (car == nullptr) continue;
    s->pitchScale = 0.7f + std::clamp(std::abs(car->speed()) / 20, 0.0f, 1.0f);
  }
}

void SceneMix::MixCoins(host::Engine& engine) {
  const int coins = shared::Coin_manager_script::coin_spe;
  if (coins == coins_) return;
  coins_ = coins;
  if (engine.time().frameCount < coins_from_frame_) return;
  engine.audio().PlayInterfaceSound(Clip(Sound::kCoin), 0.7f, engine.time().frameCount);
}

}  // namespace content
