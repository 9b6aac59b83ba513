#pragma once

#include <vector>

#include "host/audio_source.h"
#include "host/engine.h"
#include "host/handle.h"
#include "host/service.h"
#include "host/wheel_collider.h"

class SoundController;
class CarControllerPlayer;
class Gearbox;
class TouchButton2;
class CarControlScript1;

namespace content {

// Gives the scene its sounds, from one table per script: the clips of every audio source a
// script drives, the one-shots of the countdown, the gates, the mission panels, the free modes'
// engine start, a click on every button, a crash on every car, a knock on every crate, a
// splash in the sea, ears on the camera; then binds the scene's mix (SceneMix). Call it last in
// a scene's builder; sources already given a clip with samples keep theirs.
void GiveSoundsTheirClips(host::Engine& engine);

// How the mix follows the game, once a frame after every script has set its sounds: the drag
// car's engine pitch by its revs inside the gear and its level by the load, a short squeal at
// the launch and a short screech at the flag; the open world's engine layers by the throttle;
// the tyres by their slip; traffic engines by their speed; a coin sound when the balance
// changes. Scripts keep the pitch and volume they set; the mix works on the sources' scales.
class SceneMix : public host::Service {
 public:
  SceneMix() : Service(host::ServiceOrder::kSoundMix) {}
  void OnPhase(host::FramePhase phase, host::Engine& engine) override;
  // Finds what the scene's sounds follow; the last scene's bindings go.
  void Bind(host::Engine& engine);

  // The drag car's engine pitch at `revs` (its speed over the gear's top speed) in `gear`:
  // the revs climb through each gear and fall back at every shift up.
  static float DragEnginePitch(float revs, int gear);
  // How loud a tyre squeals (0 to 1) at these slips of a wheel on the ground.
  static float Squeal(float forwardSlip, float sidewaysSlip);

 private:
  struct DragCar {
    host::Ref<SoundController> sounds;
    host::Ref<CarControllerPlayer> car;
    host::Ref<Gearbox> gearbox;
    float load = 0;
    uint32_t brakeStarts = 0;
    float braking = 0;  // seconds the brake has sounded
  };
  struct KeyboardCar {
    host::Ref<CarControlScript1> car;
    uint32_t starts = 0;
    float running = 0;  // seconds since its engine sound started
  };
  struct Tyres {
    host::ObjectRef car;
    std::vector<host::Ref<host::WheelCollider>> wheels;
    host::Ref<host::AudioSource> squeal;
    float level = 0;
  };
  void MixDragCar(host::Engine& engine, DragCar& d, float dt);
  void MixOpenWorldEngine(host::Engine& engine, TouchButton2& gas, float dt);
  void MixKeyboardCar(host::Engine& engine, KeyboardCar& car, float dt);
  void MixTyres(Tyres& t, float dt);
  void MixTraffic(host::Engine& engine);
  void MixCoins(host::Engine& engine);

  std::vector<DragCar> drag_;
  std::vector<host::Ref<TouchButton2>> gas_;
  std::vector<KeyboardCar> keyboard_cars_;
  std::vector<Tyres> tyres_;
  float load_ = 0;
  float keyboard_load_ = 0;
  int coins_ = 0;
  long coins_from_frame_ = 0;
};

}  // namespace content
