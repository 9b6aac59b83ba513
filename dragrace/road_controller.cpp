#include "dragrace/road_controller.h"

namespace {

// Length of one road part along x, and so the step between spawn thresholds.
constexpr float kRoadPartLength = 30.0f;

}  // namespace

void RoadController::onStart() {
  for (int i = 0; i < START_ROAD_PARTS; ++i) SpawnRoad();
}

void RoadController::onFrame() {
  // One part per frame at most: a very fast car is caught up over the next frames.
  if (playerCar->position().x >= distanceToSpawn) {
    SpawnRoad();
    distanceToSpawn += kRoadPartLength;
  }
  if (playerCar->position().x >= FinishFlagDistance && !isFlagSpawned && isNeedFinishFlag) {
    isFlagSpawned = true;
    SpawnFlag();
  }
}

void RoadController::SpawnRoad() {
  host::SceneObject& part = engine().Copy(*roadPrefab);
  host::Vec3 last = lastRoadPart->position();
  part.SetPosition({last.x + kRoadPartLength, last.y, last.z});
  lastRoadPart = part;
}

void RoadController::SpawnFlag() {
  host::SceneObject& flag = engine().Copy(*finishFlag);
  // Only x follows the road; the flag's height and side offset are fixed in the world.
  flag.SetPosition({lastRoadPart->position().x, -0.95f, 2.35f});
  flag.SetRotation(finishFlag->rotation());
}
