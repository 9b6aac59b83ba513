// The Bullet backend redoes only what the scene changed: every way of changing a collider's
// place, shape or membership is seen, and what nothing touched is left alone.
#include <cctype>
#include <cstdio>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "host/colliders.h"
#include "physics_fixture.h"

namespace {

using host::SceneObject;
using host::Vec3;

// A case's test name: the letters and digits of its `what`.
struct CaseName {
  // A template, so one functor can name the cases of each table here; the case type only needs a
  // `what`.
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    std::string name;
    // gtest accepts no spaces or commas in names, so "a box made larger" becomes "aboxmadelarger".
    // Two cases of one table must still differ once reduced this way. The cast matters because
    // isalnum is undefined for negative char values.
    for (const char* p = info.param.what; *p; ++p)
      if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
    return name;
  }
};

// A host on the Bullet backend that also keeps a typed pointer to it, so that tests can read
// syncWork(), the count of what the last step had to redo.
class SceneChanges {
 public:
  SceneChanges() {
    host::ResetProcessState();
    host::EngineServices services;
    auto bullet = std::make_unique<host::BulletPhysics>();
    // Taken before the move below, which leaves `bullet` empty. The engine owns the backend, so
    // the pointer is good only until engine.reset().
    backend = bullet.get();
    services.physics = std::move(bullet);
    engine = std::make_unique<host::Engine>(std::move(services));
  }
  ~SceneChanges() {
    engine.reset();
    host::ResetProcessState();
  }

  SceneObject& Object(const char* name, Vec3 at, SceneObject* parent = nullptr) {
    SceneObject& o = engine->CreateObject(name, parent);
    // The position is relative to the parent, unlike in test::PhysicsTest, whose helpers place
    // objects in world space.
    o.SetLocalPosition(at);
    return o;
  }
  host::BoxCollider& Box(SceneObject& o, Vec3 size = {1, 1, 1}) {
    auto& box = o.Add<host::BoxCollider>();
    box.set_size(size);
    return box;
  }
  // The name of what a ray straight down at (x, z) meets, triggers included, or "".
  std::string Below(float x, float z) {
    // The ray starts at y = 50, above what these scenes build, so where colliders overlap in
    // height the topmost one is named.
    host::CastHit hit;
    if (!engine->physics().Raycast({x, 50, z}, {0, -1, 0}, hit, host::kUnlimited, host::kAllLayers,
                                   host::QueryTriggers::kHit))
      return "";
    return hit.collider->object().name();
  }
  // Steps the physics world directly, without running an engine frame around it.
  void Step() { engine->physics().Step(0.02f); }

  std::unique_ptr<host::Engine> engine;
  host::BulletPhysics* backend;
};

// A scene, one change to it after a step, and where a ray down finds a collider named "Target"
// before and after.
struct ChangeCase {
  const char* what;
  // Builds the scene; returns the object the change is made to.
  std::function<SceneObject&(SceneChanges&)> build;
  // Runs after the first step, when the backend has already taken in the scene that `build` made.
  std::function<void(SceneChanges&, SceneObject&)> change;
  Vec3 before, after;  // x and z of the rays
  // The ray at `after` must then return "" instead of "Target".
  bool gone;           // nothing is found after the change
  // Stays false where the changed collider still covers its old spot, as a box that only grew
  // does.
  bool leaves;         // nothing is found where it was
  bool setting;        // a collider's setting changed, which takes effect at the next step
};

// The three flags that close each row are gone, leaves and setting, in that order.
const ChangeCase kChanges[] = {
    {"a collider moved through its parent",
     [](SceneChanges& s) -> SceneObject& {
       SceneObject& parent = s.Object("Parent", {0, 0, 0});
       // The parent that gets moved has no collider itself, so the backend has to find the one
       // below it.
       s.Box(s.Object("Target", {0, 0, 0}, &parent));
       return parent;
     },
     [](SceneChanges&, SceneObject& parent) {
       parent.SetPosition({8, 0, 0});
     },
     {0, 0, 0},
     {8, 0, 0},
     false,
     true,
     false},
    {"a collider turned with its grandparent",
     [](SceneChanges& s) -> SceneObject& {
       SceneObject& top = s.Object("Top", {0, 0, 0});
       SceneObject& arm = s.Object("Arm", {0, 0, 0}, &top);
       s.Box(s.Object("Target", {0, 0, 6}, &arm));
       return top;
     },
     [](SceneChanges&, SceneObject& top) {
       // A quarter turn about y carries +z to +x, so the target two levels down goes from z = 6 to
       // x = 6.
       top.SetEulerAngles({0, 90, 0});
     },
     {0, 0, 6},
     {6, 0, 0},
     false,
     true,
     false},
    {"a collider whose parent grew",
     [](SceneChanges& s) -> SceneObject& {
       SceneObject& parent = s.Object("Parent", {0, 0, 0});
       s.Box(s.Object("Target", {0, 0, 0}, &parent));
       return parent;
     },
     [](SceneChanges&, SceneObject& parent) {
       // Ten times the width makes the unit box reach from x = -5 to 5. The ray at 4 meets it only
       // after the change, and the old spot stays covered.
       parent.SetLocalScale({10, 1, 1});
     },
     {0, 0, 0},
     {4, 0, 0},
     false,
     false,
     false},
    {"a collider moved on its body",
     [](SceneChanges& s) -> SceneObject& {
       SceneObject& car = s.Object("Car", {0, 0, 0});
       auto& body = car.Add<host::RigidBody>();
       // Without gravity the body stays where the rays expect it over both steps.
       body.set_useGravity(false);
       s.Box(s.Object("Target", {0, 0, 0}, &car));
       return *car.Find("Target");
     },
     [](SceneChanges&, SceneObject& target) {
       // The body itself does not move; its shape has to be placed anew relative to it.
       target.SetLocalPosition({0, 0, 5});
     },
     {0, 0, 0},
     {0, 0, 5},
     false,
     true,
     false},
    {"a collider put under a body that stands elsewhere",
     [](SceneChanges& s) -> SceneObject& {
       SceneObject& car = s.Object("Car", {7, 0, 0});
       car.Add<host::RigidBody>().set_useGravity(false);
       SceneObject& target = s.Object("Target", {0, 0, 0});
       s.Box(target);
       return target;
     },
     [](SceneChanges& s, SceneObject& target) {
       // With false the target keeps its local position (0, 0, 0), so it jumps to the car at x = 7
       // instead of staying where it was.
       target.SetParent(s.engine->FindByPath("Car"), false);
     },
     {0, 0, 0},
     {7, 0, 0},
     false,
     true,
     false},
    {"a box made larger",
     [](SceneChanges& s) -> SceneObject& {
       SceneObject& target = s.Object("Target", {0, 0, 0});
       s.Box(target);
       return target;
     },
     [](SceneChanges&, SceneObject& target) {
       // Half of 12 is 6, so the ray at x = 5 finds the box only once the new size is in use.
       target.Get<host::BoxCollider>()->set_size({12, 1, 1});
     },
     {0, 0, 0},
     {5, 0, 0},
     false,
     false,
     true},
    {"a collider switched off",
     [](SceneChanges& s) -> SceneObject& {
       SceneObject& target = s.Object("Target", {0, 0, 0});
       s.Box(target);
       return target;
     },
     [](SceneChanges&, SceneObject& target) {
       target.Get<host::BoxCollider>()->set_enabled(false);
     },
     {0, 0, 0},
     {0, 0, 0},
     true,
     false,
     true},
    {"a collider whose parent was deactivated",
     [](SceneChanges& s) -> SceneObject& {
       SceneObject& parent = s.Object("Parent", {0, 0, 0});
       s.Box(s.Object("Target", {0, 0, 0}, &parent));
       return parent;
     },
     [](SceneChanges&, SceneObject& parent) { parent.SetActiveFlag(false); },
     {0, 0, 0},
     {0, 0, 0},
     true,
     false,
     false},
    {"a trigger riding on a body that was moved",
     [](SceneChanges& s) -> SceneObject& {
       SceneObject& car = s.Object("Car", {0, 0, 0});
       car.Add<host::RigidBody>().set_useGravity(false);
       // A trigger has to follow the body like a solid shape, although it does not collide.
       s.Box(s.Object("Target", {0, 0, 0}, &car)).set_isTrigger(true);
       return car;
     },
     [](SceneChanges&, SceneObject& car) {
       car.SetPosition({0, 0, -9});
     },
     {0, 0, 0},
     {0, 0, -9},
     false,
     true,
     false},
};

// gtest finds this overload by its argument type and prints the case's text in reports instead of
// its raw bytes.
void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.what; }

class Changes : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(Changes, AreSeenByCastsAndSteps) {
  const ChangeCase& c = GetParam();
  SceneChanges s;
  SceneObject& changed = c.build(s);
  s.Step();
  // If the scene is not as expected before the change, the later checks would prove nothing, so
  // the test stops here.
  ASSERT_EQ(s.Below(c.before.x, c.before.z), "Target");
  c.change(s, changed);
  const std::string found = c.gone ? "" : "Target";
  // Moves, turns, scaling and activation must be visible to a cast at once; a collider's own
  // settings may wait for the step.
  if (!c.setting) {
    EXPECT_EQ(s.Below(c.after.x, c.after.z), found) << "cast before the step";
  }
  s.Step();
  EXPECT_EQ(s.Below(c.after.x, c.after.z), found);
  // Finding the target at its new place is not enough: a copy left at the old one would go on
  // blocking.
  if (c.leaves) {
    EXPECT_EQ(s.Below(c.before.x, c.before.z), "");
  }
}

INSTANTIATE_TEST_SUITE_P(Bullet, Changes, ::testing::ValuesIn(kChanges), CaseName());

// A setting changed through a collider's or body's setter, in a scene of a static box
// ("Target", 1 unit at the origin), a body ("Car" at x = 10, its 2 x 1 x 4 "Hull" on a child)
// and a mesh ("Floor", a square at x 20 to 22).
struct SettingCase {
  const char* what;
  // Gets all three objects, and each row changes one of them or, in the last row, rewrites values
  // on two.
  std::function<void(SceneObject& target, SceneObject& car, SceneObject& floor)> change;
  Vec3 probe;         // x and z of a ray down, which hits triggers only when `triggers`
  bool triggers;      //
  const char* early;  // what it finds between the change and the next step (name@height)
  const char* seen;   // and after the step; "" for nothing
  int colliders;      // redone by that step
  int bodies;
};

host::BoxCollider& Hull(SceneObject& car) { return *car.Find("Hull")->Get<host::BoxCollider>(); }

// Four corners, joined by the indices 0 1 2 and 2 1 3 into two triangles that both face up,
// towards the ray.
std::vector<Vec3> Square(float height) {
  return {{20, height, 0}, {20, height, 2}, {22, height, 0}, {22, height, 2}};
}

// The closing numbers are the colliders and bodies the next step must redo. Where `early` and
// `seen` differ, a cast before the step still meets the old shape.
const SettingCase kSettings[] = {
    {"size",
     [](SceneObject& target, SceneObject&, SceneObject&) {
       // The box now reaches x = 6 and its top rises to 1.5. The ray at x = 5 misses the old box,
       // so it finds nothing until the step.
       target.Get<host::BoxCollider>()->set_size({12, 3, 1});
     },
     {5, 0, 0},
     false,
     "",
     "Target@1.50",
     1,
     0},
    {"centre",
     [](SceneObject& target, SceneObject&, SceneObject&) {
       // The centre moves the shape within its object: at z = 4 the top is 1 + 0.5 = 1.5.
       target.Get<host::BoxCollider>()->set_center({0, 1, 4});
     },
     {0, 0, 4},
     false,
     "",
     "Target@1.50",
     1,
     0},
    {"trigger flag",
     [](SceneObject& target, SceneObject&, SceneObject&) {
       // The cast skips triggers and finds nothing even before the step, since the flag is read
       // when casting. The step still has to redo the collider.
       target.Get<host::BoxCollider>()->set_isTrigger(true);
     },
     {0, 0, 0},
     false,
     "",
     "",
     1,
     0},
    {"trigger flag, seen by a cast that hits triggers",
     [](SceneObject& target, SceneObject&, SceneObject&) {
       // The same change with a cast that accepts triggers: the box is found at the same height
       // throughout.
       target.Get<host::BoxCollider>()->set_isTrigger(true);
     },
     {0, 0, 0},
     true,
     "Target@0.50",
     "Target@0.50",
     1,
     0},
    {"enabled",
     [](SceneObject& target, SceneObject&, SceneObject&) {
       // A disabled collider is left out even though this cast accepts triggers, and already
       // before the step.
       target.Get<host::BoxCollider>()->set_enabled(false);
     },
     {0, 0, 0},
     true,
     "",
     "",
     1,
     0},
    {"a hull on a body made taller",
     [](SceneObject&, SceneObject& car, SceneObject&) {
       // The height grows from 1 to 3 and the top from 0.5 to 1.5; resizing a shape on a body
       // redoes the shape but not the body.
       Hull(car).set_size({2, 3, 4});
     },
     {10, 0, 0},
     false,
     "Hull@0.50",
     "Hull@1.50",
     1,
     0},
    // Its members sit relative to it: placed anew, the hull stays where it was.
    {"centre of mass",
     [](SceneObject&, SceneObject& car, SceneObject&) {
       // The one row whose step redoes a body as well as a collider.
       car.Get<host::RigidBody>()->set_centerOfMass({0, -0.4f, 0.5f});
     },
     {10, 0, 0},
     false,
     "Hull@0.50",
     "Hull@0.50",
     1,
     1},
    {"a new mesh",
     [](SceneObject&, SceneObject&, SceneObject& floor) {
       // The corners are replaced while the collider stays the same object, so the new height is
       // found only after the step.
       floor.Get<host::MeshCollider>()->SetMesh(Square(2), {0, 1, 2, 2, 1, 3});
     },
     {21, 0, 1},
     false,
     "Floor@0.00",
     "Floor@2.00",
     1,
     0},
    {"every setting written with the value it has",
     [](SceneObject& target, SceneObject& car, SceneObject&) {
       auto& box = *target.Get<host::BoxCollider>();
       // Writing back an equal value must not count as a change, or scripts that set the same
       // values each frame would cause work in each step.
       box.set_size(box.size());
       box.set_center(box.center());
       box.set_enabled(true);
       box.set_isTrigger(false);
       auto& body = *car.Get<host::RigidBody>();
       body.set_centerOfMass(body.centerOfMass());
     },
     {0, 0, 0},
     false,
     "Target@0.50",
     "Target@0.50",
     0,
     0},
};

void PrintTo(const SettingCase& c, std::ostream* os) { *os << c.what; }

class Settings : public ::testing::TestWithParam<SettingCase> {};

TEST_P(Settings, AreTakenInByTheNextStepAndCostNothingAfterwards) {
  const SettingCase& c = GetParam();
  SceneChanges s;
  SceneObject& target = s.Object("Target", {0, 0, 0});
  s.Box(target);
  SceneObject& car = s.Object("Car", {10, 0, 0});
  car.Add<host::RigidBody>().set_useGravity(false);
  s.Box(s.Object("Hull", {0, 0, 0}, &car), {2, 1, 4});
  SceneObject& floor = s.Object("Floor", {0, 0, 0});
  floor.Add<host::MeshCollider>().SetMesh(Square(0), {0, 1, 2, 2, 1, 3});
  auto seen = [&] {
    host::CastHit hit;
    if (!s.engine->physics().Raycast(
            {c.probe.x, 50, c.probe.z}, {0, -1, 0}, hit, host::kUnlimited, host::kAllLayers,
            c.triggers ? host::QueryTriggers::kHit : host::QueryTriggers::kIgnore))
      return std::string();
    char height[16];
    std::snprintf(height, sizeof height, "@%.2f", hit.point.y);
    return hit.collider->object().name() + height;
  };
  // The first step takes in the new scene; the second shows that nothing is left to do, so the
  // counts below belong to the change alone.
  s.Step();
  s.Step();
  EXPECT_EQ(s.backend->syncWork().colliders, 0) << "a step without changes";

  c.change(target, car, floor);
  // A cast's own filter reads the flags at once; shapes and places wait for the step.
  EXPECT_EQ(seen(), c.early) << "a cast before the step";
  s.Step();
  EXPECT_EQ(s.backend->syncWork().colliders, c.colliders);
  EXPECT_EQ(s.backend->syncWork().bodies, c.bodies);
  EXPECT_EQ(seen(), c.seen);

  // A change has to be forgotten once it is taken in; otherwise each later step would redo it.
  s.Step();
  EXPECT_EQ(s.backend->syncWork().colliders, 0) << "the step after";
  EXPECT_EQ(s.backend->syncWork().bodies, 0);
  EXPECT_EQ(seen(), c.seen);
}

INSTANTIATE_TEST_SUITE_P(Bullet, Settings, ::testing::ValuesIn(kSettings), CaseName());

TEST(SceneChangesWork, OnlyWhatMovedIsRedone) {
  SceneChanges s;
  SceneObject& street = s.Object("Street", {0, 0, 0});
  // The houses stand at z = 20, out of the way of the rays cast at z = 0.
  for (int i = 0; i < 50; ++i) s.Box(s.Object("House", {3.0f * i, 0, 20}, &street));
  SceneObject& sign = s.Object("Sign", {0, 0, 0});
  s.Box(s.Object("Post", {0, 0, 0}, &sign));
  s.Box(s.Object("Board", {0, 1, 0}, &sign));
  s.Step();
  // 50 houses, the post and the board: each new collider is taken in once.
  EXPECT_EQ(s.backend->syncWork().colliders, 52);

  s.Step();  // nothing changed
  EXPECT_EQ(s.backend->syncWork().colliders, 0);

  // Only the sign's two children are affected, so the cost must be 2, whatever the size of the
  // street.
  sign.SetPosition({5, 0, 0});
  s.Step();
  EXPECT_EQ(s.backend->syncWork().colliders, 2);
  // The board's top at 1.5 is above the post's at 0.5, so the ray from above names the board.
  EXPECT_EQ(s.Below(5, 0), "Board");
  EXPECT_EQ(s.Below(0, 0), "");

  // Objects without colliders below them cost nothing.
  s.Object("Camera", {0, 5, 0}).SetPosition({1, 2, 3});
  s.Step();
  EXPECT_EQ(s.backend->syncWork().colliders, 0);
}

TEST(SceneChangesWork, AFallingBodyRedoesNoneOfItsColliders) {
  SceneChanges s;
  SceneObject& car = s.Object("Car", {0, 10, 0});
  car.Add<host::RigidBody>();
  s.Box(car, {2, 1, 4});
  // Together with the hull this puts three colliders on one falling body, none of which may be
  // redone as it falls.
  for (float x : {-1.0f, 1.0f}) s.Box(s.Object("Wheel", {x, -0.5f, 0}, &car), {0.3f, 0.6f, 0.6f});
  s.Step();
  s.Step();
  // Nor is the pose the simulation wrote back read again.
  EXPECT_EQ(s.backend->syncWork().colliders, 0);
  EXPECT_EQ(s.backend->syncWork().bodies, 0);
  EXPECT_LT(car.position().y, 10);
  // A script that moves it is heard.
  car.SetPosition({0, 20, 0});
  // The car keeps its falling speed of about 0.4, so a single step takes it only slightly below
  // 20; the 19.9 leaves room for that.
  s.Step();
  EXPECT_EQ(s.backend->syncWork().bodies, 1);
  EXPECT_GT(car.position().y, 19.9f);
}

TEST(SceneChangesWork, ATriggerRidesOnABodyTheSimulationMoves) {
  SceneChanges s;
  SceneObject& car = s.Object("Car", {0, 10, 0});
  car.Add<host::RigidBody>();
  s.Box(car, {2, 1, 4});
  s.Box(s.Object("Gate", {0, 2, 0}, &car), {1, 1, 1}).set_isTrigger(true);
  // In these 0.5 s the car falls about 1.3 units, so a gate left at its first height would be
  // clearly off below.
  for (int i = 0; i < 25; ++i) s.Step();
  host::CastHit hit;
  ASSERT_TRUE(s.engine->physics().Raycast({0, 50, 0}, {0, -1, 0}, hit, host::kUnlimited,
                                          host::kAllLayers, host::QueryTriggers::kHit));
  EXPECT_EQ(hit.collider->object().name(), "Gate");
  // The gate's centre is 2 above the car's and its half height is 0.5, so its top is 2.5 above
  // wherever the car is now.
  EXPECT_NEAR(hit.point.y, car.position().y + 2.5f, 1e-3f);
}

}  // namespace

namespace {

// A change to one of two floating bodies ("Ball", "Other") after they settled, and how many
// bodies the next step looks at; `check` runs after that step.
struct BodyCase {
  const char* what;
  std::function<void(SceneChanges&, host::RigidBody&)> change;
  // Expected syncWork().bodiesLookedAt for that step: 0 when nothing really changed, 1 for a
  // change to one body, 2 for a change that concerns both.
  int lookedAt;
  // May be null when the count is all there is to check.
  std::function<void(host::RigidBody&)> check;
};

const BodyCase kBodyCases[] = {
    {"nothing", [](SceneChanges&, host::RigidBody&) {}, 0, nullptr},
    {"every setting written with the value it has",
     [](SceneChanges&, host::RigidBody& b) {
       // Each setter gets the value it already holds, the object's layer included, and the body
       // must still not be looked at.
       b.set_mass(b.mass());
       b.set_velocity(b.velocity());
       b.set_angularVelocity(b.angularVelocity());
       b.set_isKinematic(b.isKinematic());
       b.set_useGravity(b.useGravity());
       b.set_drag(b.drag());
       b.set_angularDrag(b.angularDrag());
       b.object().set_layer(b.object().layer());
     },
     0, nullptr},
    {"velocity",
     [](SceneChanges&, host::RigidBody& b) {
       // One step at 2 units/s moves the ball 2 * 0.02 = 0.04.
       b.set_velocity({2, 0, 0});
     },
     1, [](host::RigidBody& b) { EXPECT_NEAR(b.object().position().x, 0.04f, 1e-4f); }},
    {"spin",
     [](SceneChanges&, host::RigidBody& b) {
       // One step at 1 rad/s turns the ball 0.02 rad, and the quaternion's y is then sin(0.01),
       // about 0.01.
       b.set_angularVelocity({0, 1, 0});
     },
     1, [](host::RigidBody& b) { EXPECT_GT(b.object().rotation().y, 0.005f); }},
    {"gravity on", [](SceneChanges&, host::RigidBody& b) { b.set_useGravity(true); }, 1,
     [](host::RigidBody& b) { EXPECT_LT(b.velocity().y, -0.1f); }},
    {"kinematic", [](SceneChanges&, host::RigidBody& b) { b.set_isKinematic(true); }, 1, nullptr},
    {"mass", [](SceneChanges&, host::RigidBody& b) { b.set_mass(5); }, 1, nullptr},
    {"damping",
     [](SceneChanges&, host::RigidBody& b) {
       // Two settings of one body change here, yet the body is looked at once.
       b.set_drag(1);
       b.set_angularDrag(1);
     },
     1, nullptr},
    {"a push",
     [](SceneChanges&, host::RigidBody& b) {
       // An impulse is divided by the mass, so the 50 units/s checked below rest on the body's
       // default mass of 1.
       b.AddForce({50, 0, 0}, host::PushKind::kImpulse);
     },
     1, [](host::RigidBody& b) { EXPECT_NEAR(b.velocity().x, 50, 1e-3f); }},
    {"woken up", [](SceneChanges&, host::RigidBody& b) { b.WakeUp(); }, 1, nullptr},
    {"another layer", [](SceneChanges&, host::RigidBody& b) { b.object().set_layer(3); }, 1,
     nullptr},
    {"the world's gravity",
     [](SceneChanges& s, host::RigidBody&) {
       // Gravity belongs to the world and is assigned without naming a body, so both have to be
       // looked at, even though neither uses gravity.
       s.engine->physics().gravity = {0, -5, 0};
     },
     2, nullptr},
    {"layers that ignore each other",
     [](SceneChanges& s, host::RigidBody&) { s.engine->physics().IgnoreLayerPair(1, 2, true); }, 2,
     nullptr},
};

void PrintTo(const BodyCase& c, std::ostream* os) { *os << c.what; }

class BodyChanges : public ::testing::TestWithParam<BodyCase> {};

TEST_P(BodyChanges, AreTakenInByTheNextStepAndNoOtherBodyIsLookedAt) {
  const BodyCase& c = GetParam();
  SceneChanges s;
  host::RigidBody* bodies[2];
  const char* names[2] = {"Ball", "Other"};
  for (int i = 0; i < 2; ++i) {
    // The bodies stand 10 units apart, so nothing done to the first can reach the second by
    // contact.
    SceneObject& o = s.Object(names[i], {0, 0, 10.0f * i});
    s.Box(o);
    bodies[i] = &o.Add<host::RigidBody>();
    bodies[i]->set_useGravity(false);
  }
  s.Step();
  s.Step();
  EXPECT_EQ(s.backend->syncWork().bodiesLookedAt, 0) << "a step without changes";

  c.change(s, *bodies[0]);
  s.Step();
  EXPECT_EQ(s.backend->syncWork().bodiesLookedAt, c.lookedAt);
  // Calling an empty std::function throws, so rows without a check are skipped.
  if (c.check) c.check(*bodies[0]);
  // Compared exactly: the other body must not shift even by a rounding error.
  EXPECT_EQ(bodies[1]->object().position(), (Vec3{0, 0, 10})) << "the other body stays";

  s.Step();
  EXPECT_EQ(s.backend->syncWork().bodiesLookedAt, 0) << "the step after";
}

INSTANTIATE_TEST_SUITE_P(Bullet, BodyChanges, ::testing::ValuesIn(kBodyCases), CaseName());

}  // namespace
