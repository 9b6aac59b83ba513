/*
 * Keeps one car of the list active and wires the camera and meter on its own object to it. A
 * pending selection is handled in the first frame, after onStart has found the camera, and before
 * the R key is checked, so a respawn acts on the newly chosen car.
 */
#include "vehicle/car_switcher.h"

#include <string>

#include "host/input.h"
#include "host/layers.h"
#include "host/physics.h"
#include "host/render/mesh_renderer.h"
#include "host/wheel_collider.h"
#include "vehicle/drift_camera.h"
#include "vehicle/graph_overlay.h"

void CarSwitcher::onStart() { m_DriftCamera = object().Get<DriftCamera>(); }

// The choice is an offset from the current index: from 0, choice 3 among 5 cars gives 3. The old
// car is switched off first, so choosing the same one again still leaves it active.
void CarSwitcher::SelectCar() {
  car_anzahl = false;
  const int count = static_cast<int>(vehicles.size());
  vehicles.at(m_VehicleId)->SetActiveFlag(false);
  // The remainder takes the sign of the dividend.
  m_VehicleId = (m_VehicleId + car_richtig_anzahl) % count;
  host::SceneObject& car = *vehicles.at(m_VehicleId);
  car.SetActiveFlag(true);
  if (GraphOverlay* meter = object().Get<GraphOverlay>()) {
    meter->vehicleBody = car.Get<host::RigidBody>();
  }
  host::SceneObject* rig = nullptr;
  for (host::SceneObject* child : car.children())
    if (child->name() == "CamRig") {
      rig = child;
      break;
    }
  DriftCamera& camera = *m_DriftCamera;
  camera.lookAtTarget = rig ? rig->Find("CamLookAtTarget") : nullptr;
  camera.positionTarget = rig ? rig->Find("CamPosition") : nullptr;
  camera.sideView = rig ? rig->Find("CamSidePosition") : nullptr;
}

void CarSwitcher::Respawn() {
  host::SceneObject& car = *vehicles.at(m_VehicleId);
  const host::SceneObject& points = *spawnPoints;
  const host::Vec3 at = car.position();
  // Needs at least one spawn point. On equal distances the earlier child wins.
  host::SceneObject* best = &points.GetChild(0);
  for (host::SceneObject* point : points.children())
    if (host::Distance(point->position(), at) < host::Distance(best->position(), at)) best = point;

  // Turned before the cast, which uses the car's rotation.
  car.SetRotation(best->rotation());
  host::Vec3 half;
  // The cast is the size of the car's body as it is drawn.
  if (const host::MeshRenderer* shape = car.FindInSubtree<host::MeshRenderer>())
    half = shape->worldBounds().extents();
  // Leaves out the Car layer so that the cast cannot stop on a car in that layer.
  const uint32_t ground = ~host::GetLayerMask({"Car"});
  host::CastHit hit;
  const host::Vec3 down{0, -1, 0};
  if (engine().physics().BoxCast(best->position(), half, down, hit, car.rotation(),
                                 host::kUnlimited, ground)) {
    const host::WheelCollider* wheel = car.FindInSubtree<host::WheelCollider>();
    const float radius = wheel ? wheel->radius : 0.0f;
    car.SetPosition(best->position() + down * (hit.distance - radius));
  } else {
    engine().log().Info("Failed to locate the ground below the spawn point " + best->name());
    car.SetPosition(best->position());
  }
  if (host::RigidBody* body = car.Get<host::RigidBody>()) {
    // Without this the car would carry its old motion away from the spawn point.
    body->set_velocity({});
    body->set_angularVelocity({});
  }
}

void CarSwitcher::onFrame() {
  if (car_anzahl) SelectCar();
  if (engine().Get<host::Input>().KeyWentUp(host::Key::kR)) Respawn();
}
