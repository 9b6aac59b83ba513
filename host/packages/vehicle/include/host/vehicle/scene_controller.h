#pragma once

#include "host/component.h"
#include "host/handle.h"
#include "host/input.h"
#include "host/vehicle/press_source.h"
#include "host/vehicle/vehicle.h"

namespace host::vehicle {

// Which camera the scene shows.
enum class CameraView {
  kWalking,  // behind the walking player
  kChase,    // behind the driven car, following it smoothly
  kCockpit,  // at the driver's eyes
  kOrbit,    // the scene's own orbit camera (`orbitCamera`), moved by its own script
};

// Runs a free-roam scene: the walking player, the cars it can take, the camera, pause and
// reload, all from the keys below. On touch screens the four direction buttons stand in for
// the "Horizontal" and "Vertical" axes.
class SceneController : public Behaviour {
 public:
  // Key settings.
  Key enterExitKey = Key::kF;
  Key startEngineKey = Key::kE;
  Key reloadKey = Key::kR;
  // Shown on the help panel; the cars' controllers hold the brake on the "Jump" button, the
  // space bar, so the two agree.
  Key handBrakeKey = Key::kSpace;
  Key switchCamerasKey = Key::kC;
  Key pauseKey = Key::kP;

  // The walking player (an object with a Walker); hidden while it drives.
  SCENE_OBJECT(player);
  // The object that carries the scene's camera; the controller places it after every frame.
  SCENE_OBJECT(cameraRig);
  // Optional: an orbit camera with a script of its own. When given, switching cameras goes
  // chase, cockpit, orbit; in the orbit view it is active and `cameraRig` is not.
  SCENE_OBJECT(orbitCamera);

  // The scene that BackToMenu() loads (the game's menu); -1: none.
  int menuScene = -1;

  // How near (units, to the car's origin) the player must stand to get in.
  float enterDistance = 3.5f;
  // Getting out is allowed up to this speed, km/h; asked faster, the engine stops and the
  // driver gets out once the parking brake has slowed the car to it.
  float maxExitSpeed = 10;
  // How quickly the chase camera catches up, per second.
  float chaseStiffness = 6;

  // Touch screens: the direction buttons give the input, horizontal = right - left and
  // vertical = up - down; they also drive the car through the host's analog axes.
  bool touchScreen = false;
  PressSource leftButton, rightButton, upButton, downButton;

  // The car the player drives, or nullptr while walking.
  Vehicle* vehicle() const { return driving_.get(); }
  CameraView cameraView() const { return view_; }
  bool paused() const { return paused_; }
  // The input this frame: the touch buttons on touch screens, else the host's axes.
  float horizontalInput() const;
  float verticalInput() const;

  // What the keys do; public so that interface buttons can call them too.
  void EnterNearest();
  void LeaveVehicle();
  void ToggleEngine();
  void SwitchCamera();
  void TogglePause();
  void ReloadScene();
  void BackToMenu();

  void onStart() override;
  void onFrame() override;
  void onAfterFrame() override;

 private:
  void SetView(CameraView view);
  void PlaceCamera(float seconds, bool snap);
  Vehicle* NearestVehicle() const;

  Ref<Vehicle> driving_{"vehicle"};
  CameraView view_ = CameraView::kWalking;
  bool paused_ = false;
  bool camera_placed_ = false;
  bool leaving_ = false;  // asked to get out while too fast: waits until the car is slow
};

}  // namespace host::vehicle
