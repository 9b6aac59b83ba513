#pragma once

#include "host/engine.h"

// Lays the drag race's endless straight road along +x ahead of the car, and the finish flag.
class RoadController : public host::Behaviour {
 public:
  static constexpr int START_ROAD_PARTS = 2;

  SCENE_OBJECT(roadPrefab);
  SCENE_OBJECT(lastRoadPart);
  SCENE_OBJECT(playerCar);
  bool isNeedFinishFlag = false;
  SCENE_OBJECT(finishFlag);
  float FinishFlagDistance = 400;
  float distanceToSpawn = 17;
  float ObjectHandicap = 30;
  bool isFlagSpawned = false;

  void onStart() override;
  void onFrame() override;

  // Lays one road part after the last one.
  void SpawnRoad();
  // Places the finish flag level with the last road part.
  void SpawnFlag();
};
