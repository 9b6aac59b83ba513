#include "vehicle/graph_overlay.h"

#include <cmath>

#include "host/pointer.h"

void GraphOverlay::onStart() {
  host::SceneObject& routing = engine().CreateObject(k_EventSystemName);
  routing.Add<host::EventSystem>();
  routing.Add<host::PointerInputModule>();
}

void GraphOverlay::onFrame() {
  // Before the car switcher has named a car there is nothing to measure.
  const host::RigidBody* body = vehicleBody.get();
  if (body == nullptr) return;
  hallo_speed = host::Length(body->velocity());
  // A frame in which game time stands still (paused) drives no distance, whatever velocity
  // the body still holds.
  if (engine().time().frameTime == 0) return;
  meter = meter + std::abs(body->velocity().x);
  gesamt_meter = meter / 100;
  gesamt_meter = gesamt_meter / 100;
}
