/*
 * Builds the key help panel once and then keeps its visibility in step with the player. onCreate
 * looks up the controller and the labels, writes the key names and sets the two null flags.
 * onFrame tests those flags before it touches the player, then passes the wanted state to
 * EnableUI, which switches the background and its labels together.
 */
#include "vehicle/example_scene_free.h"

#include <array>
#include <utility>

#include "host/input.h"
#include "host/render/light.h"
#include "host/render/renderer.h"

namespace {

// Gives null both when the path finds no object and when the object found has no T, so a caller
// cannot tell the two cases apart.
template <class T>
T* At(const host::SceneObject& root, const char* path) {
  const host::SceneObject* o = root.Find(path);
  return o != nullptr ? o->Get<T>() : nullptr;
}

std::string Line(const char* prefix, host::Key key) {
  return std::string(prefix) + std::string(host::KeyName(key));
}

}  // namespace

void ExampleSceneFree::onCreate() {
  controllsIsNull = false;
  controls = engine().FindFirst<host::vehicle::SceneController>();
  const host::SceneObject& self = object();
  backGround = At<host::Image>(self, "Canvas/Background");
  controlsText = At<host::Text>(self, "Canvas/Background/ControlText");
  enterAndExitText = At<host::Text>(self, "Canvas/Background/Enter_ExitVehicle");
  startVehicleText = At<host::Text>(self, "Canvas/Background/StartTheVehicle");
  reloadText = At<host::Text>(self, "Canvas/Background/ReloadScene");
  handBrakeText = At<host::Text>(self, "Canvas/Background/HandBrake");
  switchCamerasText = At<host::Text>(self, "Canvas/Background/SwitchCameras");
  pauseText = At<host::Text>(self, "Canvas/Background/Pause");

  if (const host::vehicle::SceneController* c = controls.get()) {
    playerIsNull = false;
    // A controller without a player still gets its key names written; playerIsNull then keeps
    // onFrame from dereferencing player.
    player = c->player.get();
    if (!player) playerIsNull = true;
    enterAndExitText->text = Line("Enter/Exit Vehicle: ", c->enterExitKey);
    startVehicleText->text = Line("Start the vehicle: ", c->startEngineKey);
    reloadText->text = Line("Reload Scene: ", c->reloadKey);
    handBrakeText->text = Line("Hand Brake: ", c->handBrakeKey);
    switchCamerasText->text = Line("Switch Cameras: ", c->switchCamerasKey);
    pauseText->text = Line("Pause: ", c->pauseKey);
  } else {
    UIVisualizer = false;
    controllsIsNull = true;
    EnableUI(false);
  }
}

void ExampleSceneFree::onStart() {
  if (host::Light* light = DirectionalLight->Get<host::Light>()) light->intensity = 1;
  host::RenderSettings& lighting = engine().Get<host::Renderer>().settings;
  lighting.reflectionIntensity = 1;
  lighting.ambientColour = {1, 1, 1, 1};
  DirectionalLight->SetActiveFlag(true);
  lighting.ambientMode = host::AmbientMode::kFlat;
}

void ExampleSceneFree::onFrame() {
  if (controllsIsNull || playerIsNull) return;
  // An active player object hides the panel whatever UIVisualizer says; that flag decides only
  // while the player object is inactive.
  EnableUI(player->activeInScene() ? false : UIVisualizer);
}

void ExampleSceneFree::EnableUI(bool enable) {
  // The background's own flag stands for the whole panel, so the call made every frame does
  // nothing further until the wanted state changes.
  if (backGround->object().activeFlag() == enable) return;
  backGround->object().SetActiveFlag(enable);
  const std::array<host::Ref<host::Text>*, 7> labels = {
      &controlsText,  &enterAndExitText,  &startVehicleText, &reloadText,
      &handBrakeText, &switchCamerasText, &pauseText};
  for (host::Ref<host::Text>* label : labels) (*label)->object().SetActiveFlag(enable);
}
