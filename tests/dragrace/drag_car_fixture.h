#pragma once

#include "dragrace/car_controller_player.h"
#include "dragrace/car_info.h"
#include "dragrace/car_physics.h"
#include "dragrace/game_controller.h"
#include "dragrace/gearbox.h"
#include "dragrace/nitrometer.h"
#include "dragrace/sound_controller.h"
#include "dragrace/speedometer.h"
#include "dragrace/tachometer.h"
#include "host/audio_source.h"
#include "host/input.h"
#include "host/physics.h"
#include "host/ui.h"
#include "host_fixture.h"

namespace test {

// A drag car with every component of the race and round tuning values: base power term 10,
// acceleration term 1, so a drive step adds 11 / gear and a nitro step 21 / gear.
class DragCarTest : public HostTest {
 protected:
  // Built as a scene, so every field is filled before the components wake up.
  DragCarTest() {
    engine->RegisterScene(kScene, "drag car", [this](host::Engine&) { Build(); });
    engine->LoadScene(kScene);
  }

  static constexpr int kScene = 1;

  void Build() {
    host::SceneObject& c = Object("DragCar");
    auto& body = c.Add<host::RigidBody>();
    body.set_isKinematic(true);
    body.set_useGravity(false);
    c.Add<host::BoxCollider>().set_size({4, 1, 2});
    info = &c.Add<CarInfo>();
    info->MaxSpeed = 250;
    info->Acceleration = 200;
    info->GearSpeedRetention = 1;
    info->Power = 100;
    info->NitroPower = 2;
    info->Mass = 100;
    info->Braking = 50;
    gearbox = &c.Add<Gearbox>();
    gearbox->transferText = Object("GearText").Add<host::Text>();
    physics = &c.Add<CarPhysics>();
    physics->RotatingPart = Object("Body", &c);
    physics->DrivingRotation = 2;
    physics->NitroRotation = 4;
    physics->BrakingRotation = -3;
    tacho = &c.Add<Tachometer>();
    tacho->arrow = Object("TachoArrow");
    speedo = &c.Add<Speedometer>();
    speedo->set_enabled(false);
    nitro = &c.Add<Nitrometer>();
    controller = &c.Add<CarControllerPlayer>();

    host::SceneObject& sounds = Object("Sounds", &c);
    auto& sc = sounds.Add<SoundController>();
    sc.gearSound = gear = &Source(sounds, "Gear");
    sc.engineSound = engine_sound = &Source(sounds, "Engine");
    sc.nitroSound = nitro_sound = &Source(sounds, "Nitro");
    sc.slippageSound = slippage = &Source(sounds, "Slippage");
    sc.brakingSound = braking = &Source(sounds, "Braking");

    panel = &Object("Panel");
    game = &Object("Game").Add<GameController>();
    game->gameOverPanel = *panel;
    game->resultText = Object("Result", panel).Add<host::Text>();
    panel->SetActiveFlag(false);
    controller->gameController = *game;
    car = &c;
  }

  host::AudioSource& Source(host::SceneObject& parent, const char* name) {
    return Object(name, &parent).Add<host::AudioSource>();
  }

  // Puts the car in `gear` at `speed`, after the first frame has started every component.
  void Set(int gear, float speed) {
    gearbox->currentTransfer = gear;
    gearbox->CalculateTransferValues();
    controller->currentSpeed = speed;
  }
  float Speed() const { return controller->currentSpeed; }

  // The car touches a trigger with `tag` in the next frame's physics step.
  void TouchTrigger(const char* tag) {
    host::SceneObject& flag = Object("Flag");
    flag.set_tag(tag);
    flag.SetPosition(car->position());
    auto& box = flag.Add<host::BoxCollider>();
    box.set_isTrigger(true);
    box.set_size({1, 10, 10});
  }

  host::Input& input() { return engine->Get<host::Input>(); }

  host::SceneObject* car = nullptr;
  host::SceneObject* panel = nullptr;
  CarInfo* info = nullptr;
  Gearbox* gearbox = nullptr;
  CarPhysics* physics = nullptr;
  Tachometer* tacho = nullptr;
  Speedometer* speedo = nullptr;
  Nitrometer* nitro = nullptr;
  CarControllerPlayer* controller = nullptr;
  GameController* game = nullptr;
  host::AudioSource *gear = nullptr, *engine_sound = nullptr, *nitro_sound = nullptr,
                    *slippage = nullptr, *braking = nullptr;
};

}  // namespace test
