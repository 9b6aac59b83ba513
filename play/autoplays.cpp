/*
 * Keeps the table of scripted play runs, each entry tying a short name and a description to the
 * function that carries it out, beside small helpers for stepping time, logging and checking what
 * is on screen. Building the table only stores the functions and starts none of them. A script
 * moves the game on with RunFrames and then reads the outcome with Shown.
 */
#include "play/autoplay.h"
#include "play/autoplay_ads.h"
#include "play/autoplay_drag.h"
#include "play/autoplay_drive.h"
#include "play/autoplay_freemode.h"
#include "play/autoplay_garage.h"
#include "play/autoplay_mission.h"
#include "play/autoplay_pause.h"
#include "play/autoplay_traffic.h"
#include "play/autoplay_world.h"

namespace content {

const std::vector<Autoplay>& Autoplays() {
  // Built on the first call and kept until the program ends, so the returned reference stays valid
  // and later calls get the same table.
  static const std::vector<Autoplay> autoplays = {
      {"mission", "the waterfront mission: marker, start, every gate, completion",
       RunMissionAutoplay},
      {"drag", "the drag race: countdown, six gears, one nitro, the flag, braking to rest",
       RunDragAutoplay},
      {"garage", "the car shop: buy car 1 with 200000 coins and drive it into the open world",
       RunGarageAutoplay},
      {"drive", "a car on real physics: accelerate past 30 km/h, steer, brake to rest, reverse",
       RunDriveAutoplay, true},
      {"freemode",
       "the harbour free mode: walk to a car, drive it on the keys, slide, reverse, get out, "
       "reload",
       RunFreeModeAutoplay, true},
      {"pause", "the pause menu: pause, options, credits, main, resume, pause, back to the garage",
       RunPauseAutoplay},
      {"ads", "ads: banner, interstitials at a mission's start and end, a rewarded video, a retry",
       RunAdsAutoplay},
      {"missions", "the five missions and the count-up challenge driven on real physics",
       RunMissionsAutoplay, true, 50},
      {"world", "the open world: map buttons, sea, reset, respawn, cameras, crates, coins, barrier",
       RunWorldAutoplay, true, 50},
      {"traffic",
       "traffic and pedestrians: two minutes driving the city's streets through them on real "
       "physics",
       RunTrafficAutoplay, true, 50},
  };
  return autoplays;
}

// Steps are a fixed 1/60 s whatever the real clock says: 120 frames pass two seconds of game time.
// Zero or a negative count does nothing.
void RunFrames(host::Engine& engine, int frames) {
  for (int i = 0; i < frames; ++i) engine.Step(1.0f / 60.0f);
}

void Say(host::Engine& engine, const std::string& line) { engine.log().Info("autoplay: " + line); }

// A path that finds nothing also gives false, so a mistyped path looks the same as a hidden
// object.
bool Shown(const host::Engine& engine, std::string_view path) {
  const host::SceneObject* o = engine.FindByPath(path);
  return o != nullptr && o->activeInScene();
}

}  // namespace content
