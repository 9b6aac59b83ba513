/*
 * Checks on both backends that an entry is reported once per beginning of contact, to both
 * objects, for collisions and triggers. A box is driven or moved along x into a wall or a gate,
 * and ContactLog behaviours write what each object hears into the shared `lines`. How long a test
 * runs decides whether the mover is short of, inside or past the gate.
 */
#include <algorithm>
#include <functional>

#include "physics_fixture.h"

namespace {

using host::Vec3;

// Contact entries on both backends: once per beginning of contact, to both objects.
class Contacts : public ::testing::TestWithParam<test::Backend> {
 protected:
  Contacts() : t(GetParam()) {}

  // A floating box driven at 5 units/s along +x from x = -3.
  host::RigidBody& Mover() {
    host::SceneObject& o = t.Box("Mover", {-3, 1, 0}, {1, 1, 1});
    auto& body = o.Add<host::RigidBody>();
    body.set_useGravity(false);
    body.set_velocity({5, 0, 0});
    Log(o);
    return body;
  }
  host::SceneObject& Gate(float x) {
    host::SceneObject& o = t.Box("Gate", {x, 1, 0}, {1, 3, 3});
    o.Get<host::BoxCollider>()->set_isTrigger(true);
    Log(o);
    return o;
  }
  void Log(host::SceneObject& o) { o.Add<test::ContactLog>(&lines); }
  // The two sides may be told in either order, so a sorted copy is compared; `lines` itself keeps
  // the order of arrival.
  std::vector<std::string> Sorted() {
    std::vector<std::string> s = lines;
    std::sort(s.begin(), s.end());
    return s;
  }

  test::PhysicsTest t;
  std::vector<std::string> lines;
};

using Lines = std::vector<std::string>;

TEST_P(Contacts, CollisionOnceForBothSides) {
  Mover();
  Log(t.Box("Wall", {0, 1, 0}, {1, 3, 3}));
  // The faces are 2 units apart, so they meet after 0.4 s; the remaining time must add no further
  // lines.
  t.Seconds(2);
  EXPECT_EQ(Sorted(), (Lines{"Mover collision Wall", "Wall collision Mover"}));
}

TEST_P(Contacts, TriggerOnceWhileOverlapping) {
  Mover();
  Gate(0);
  t.Seconds(0.5f);  // the mover is inside the gate for several steps
  EXPECT_EQ(Sorted(), (Lines{"Gate trigger Mover", "Mover trigger Gate"}));
}

TEST_P(Contacts, EachNewEntryCounts) {
  host::RigidBody& mover = Mover();
  Gate(0);
  // 1.4 s at 5 units/s carry the mover from x = -3 to 4, clear of the gate, whose far side is at
  // 0.5. Without leaving, the second pass would not be a new entry.
  t.Seconds(1.4f);  // through and out
  mover.object().SetPosition({-3, 1, 0});
  t.Seconds(1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Mover trigger Gate"), 2);
}

TEST_P(Contacts, ABodyMovedByItsPositionEntersTriggers) {
  host::SceneObject& car = t.Box("DragCar", {-3, 1, 0}, {1, 1, 1});
  car.Add<host::RigidBody>().set_isKinematic(true);
  Log(car);
  Gate(0);
  // Only the position is written, and the body has no velocity of its own: 60 moves of 0.1 take it
  // from x = -3 through the gate to 3.
  for (int i = 0; i < 60; ++i) {
    car.SetPosition(car.position() + Vec3{0.1f, 0, 0});
    t.engine->Step(1.0f / 60);
  }
  EXPECT_EQ(Sorted(), (Lines{"DragCar trigger Gate", "Gate trigger DragCar"}));
}

TEST_P(Contacts, InactiveObjectsTakePartInNothing) {
  Mover();
  host::SceneObject& gate = Gate(0);
  gate.SetActiveFlag(false);
  t.Seconds(0.6f);  // the mover now sits inside the switched-off gate
  EXPECT_TRUE(lines.empty());
  host::RigidBody& body = *t.engine->FindObject("Mover")->Get<host::RigidBody>();
  // Stopped at x = 0, the mover stays inside, so the entry has to come from the gate being
  // switched on and not from any movement.
  body.set_velocity({});
  gate.SetActiveFlag(true);
  t.Steps(3);
  EXPECT_EQ(Sorted(), (Lines{"Gate trigger Mover", "Mover trigger Gate"}));
}

TEST_P(Contacts, LayersThatIgnoreEachOtherDoNotTouch) {
  host::RigidBody& mover = Mover();
  mover.object().set_layer(host::kCarLayer);
  Gate(0).set_layer(3);
  t.physics().IgnoreLayerPair(host::kCarLayer, 3);
  // The mover crosses the gate completely in this time and still nothing is logged.
  t.Seconds(1);
  EXPECT_TRUE(lines.empty());
}

INSTANTIATE_TEST_SUITE_P(Backends, Contacts,
                         ::testing::Values(test::Backend::kKinematic, test::Backend::kBullet),
                         test::BackendName);

}  // namespace
