// What the physics world offers backends for their bookkeeping: a simulated pose written back
// without being noted as a change, and the lookup of last step's touching pairs.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "host/engine.h"
#include "host/physics.h"
#include "host/sorted_lookup.h"

namespace {

// A backend that follows the scene's changes and simulates nothing.
class Follower final : public host::PhysicsBackend {
 public:
  void Step(host::PhysicsWorld&, float, std::vector<host::ColliderPair>&) override {}
  bool FollowsChanges() const override { return true; }
};

void ExpectNear(host::Vec3 a, host::Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-5f);
  EXPECT_NEAR(a.y, b.y, 1e-5f);
  EXPECT_NEAR(a.z, b.z, 1e-5f);
}

// Two objects with bodies under the same parent get the same pose, one through PlaceSimulated and
// one through the setters, so the setters serve as the measure for both the result and the noted
// changes.
TEST(PlaceSimulated, PlacesAsTheSettersDoAndNotesNothing) {
  host::EngineServices services;
  services.physics = std::make_unique<Follower>();
  host::Engine engine(std::move(services));
  host::PhysicsWorld& physics = engine.physics();
  host::SceneObject& parent = engine.CreateObject("Trailer");
  parent.SetPosition({4, 1, -2});
  parent.SetRotation(host::Quat::Euler({0, 90, 0}));
  // With the parent moved, turned and scaled, local and world poses differ, so a conversion left
  // out would show in the comparison.
  parent.SetLocalScale({2, 2, 2});
  host::SceneObject& placed = engine.CreateObject("Placed", &parent);
  host::SceneObject& set = engine.CreateObject("Set", &parent);
  placed.Add<host::RigidBody>();
  set.Add<host::RigidBody>();
  std::vector<host::PhysicsWorld::ObjectChange> changes;
  // Takes away the changes made by the setup, so that the later call reports only what follows.
  physics.TakeChanges(changes);

  const host::Quat turn{0.1f, 0.7f, 0.05f, 0.7f};  // not quite of length 1, as Bullet gives it
  const host::Vec3 point{3, 2, 1}, offset{0, -0.4f, 0.2f};
  physics.PlaceSimulated(placed, turn, point, offset);
  // The rotation must be set first: the next line reads it back to work out the position, and
  // takes the stored rotation, not the raw one.
  set.SetRotation(turn);
  // The origin goes where the turned offset, added to it, lands on the point.
  set.SetPosition(point - set.rotation() * offset);

  const host::Quat a = placed.localRotation(), b = set.localRotation();
  // Compared exactly, without a tolerance: both ways must arrive at the very same numbers.
  EXPECT_TRUE(a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w);
  EXPECT_EQ(placed.localPosition(), set.localPosition());
  // The offset is turned but not scaled, although the parent's scale is 2.
  ExpectNear(placed.position() + placed.rotation() * offset, point);
  changes.clear();
  physics.TakeChanges(changes);
  // Its two setter calls count as one change, since the list has one entry for the object.
  ASSERT_EQ(changes.size(), 1u) << "only the object moved by its setters";
  EXPECT_EQ(changes[0].object, &set);
}

TEST(SortedLookup, FindsKeysInAnyOrder) {
  // Sorted, as the lookup needs, with a repeated key and with gaps at 5 and 8.
  const std::vector<int> sorted{2, 4, 4, 7, 9};
  struct Case {
    const char* name;
    std::vector<int> asked;
    std::vector<bool> found;
  };
  const Case cases[] = {
      {"rising", {1, 2, 4, 5, 7, 9, 10}, {false, true, true, false, true, true, false}},
      {"the same key twice", {4, 4, 7, 7}, {true, true, true, true}},
      {"falling", {9, 7, 4, 2, 1}, {true, true, true, true, false}},
      {"back and forth", {7, 2, 9, 3, 4, 8}, {true, true, true, false, true, false}},
  };
  for (const Case& c : cases) {
    // One lookup answers a whole row, so an answer must not depend on which keys were asked
    // before, even when the next key is smaller.
    host::SortedLookup<int> lookup(sorted);
    for (size_t i = 0; i < c.asked.size(); ++i)
      EXPECT_EQ(lookup.Contains(c.asked[i]), c.found[i]) << c.name << ", key " << c.asked[i];
  }
  const std::vector<int> none;
  host::SortedLookup<int> empty(none);
  EXPECT_FALSE(empty.Contains(3));
}

}  // namespace
