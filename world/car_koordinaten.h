#pragma once

#include "host/engine.h"
#include "world/spawn_points.h"

// The map buttons' work: puts the player's car at a map area's start and brings back the
// free-driving screen, closing the mission screen and its panels.
class car_koordinaten : public host::Behaviour {
 public:
  SCENE_OBJECT(mission1);
  SCENE_OBJECT(car1);
  SCENE_OBJECT(tacho);
  SCENE_OBJECT(pause_menue);
  SCENE_OBJECT(camera_etc);
  SCENE_OBJECT(complete);
  SCENE_OBJECT(game_over);
  SCENE_OBJECT(speedometer);
  SCENE_OBJECT(cylinder_invissible);
  SCENE_OBJECT(cylinder_invissible1);
  SCENE_OBJECT(cylinder_invissible2);
  SCENE_OBJECT(cylinder_invissible3);
  SCENE_OBJECT(cylinder_invissible4);
  SCENE_OBJECT(cylinder_race_arena);
  SCENE_OBJECT(cylinder1);
  SCENE_OBJECT(cylinder2);
  SCENE_OBJECT(cylinder3);
  SCENE_OBJECT(cylinder4);
  SCENE_OBJECT(back);
  SCENE_OBJECT(back1);
  SCENE_OBJECT(back2);
  SCENE_OBJECT(back3);
  SCENE_OBJECT(car_auto);

  // The waterfront start asked for by TouchButton5.booling1 before the scene loaded.
  void onStart() override;

  // Bound to the map buttons.
  void waterfront_koordinaten();
  void mountain();
  void city();
  void airport();
  void race_arena();

 private:
  void PlaceCar(const world::SpawnPoint& spawn);
  void ShowDrivingScreen();
  void GoToMap(const world::SpawnPoint& spawn, host::ObjectRef& panel);
  void LetTrafficReturn();
};
