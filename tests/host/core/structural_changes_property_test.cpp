// Thousands of frames of behaviours that change the scene from every kind of hook: creating,
// destroying, activating, deactivating and copying objects, removing components and loading
// scenes. Nothing may be freed while the host walks it (the sanitizer build reports any read of
// freed memory) and the lifecycle must hold: onCreate once, onStart once and before the first
// frame step, and no call to a behaviour that is inactive, disabled or destroyed.
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "host/colliders.h"
#include "host/physics.h"
#include "host/pointer.h"
#include "host/routine.h"
#include "host/ui.h"
#include "host_fixture.h"

namespace {

// "d3": built by appending, which g++ 12 does not mistake for an overlapping copy.
std::string Numbered(const char* prefix, size_t n) {
  std::string name = prefix;
  name += std::to_string(n);
  return name;
}

struct World {
  std::mt19937 random{20261224};
  std::vector<host::ObjectRef> objects;  // everything ever made, weakly
  std::vector<std::string> violations;
  std::map<std::string, int> calls;
  host::Engine* engine = nullptr;

  bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(random) < p; }
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }
  host::SceneObject* Any() {
    for (int tries = 0; tries < 4 && !objects.empty(); ++tries)
      if (host::SceneObject* o = objects[Pick(static_cast<int>(objects.size()))].get()) return o;
    return nullptr;
  }
  void Prune() {
    std::erase_if(objects, [](const host::ObjectRef& r) { return r.get() == nullptr; });
  }
};
World* g_world = nullptr;

void Populate(host::Engine& engine, host::SceneObject* parent, int depth);

// A behaviour with every hook; each call checks the lifecycle and may change the scene.
class Chaos : public host::Behaviour {
 public:
  Chaos() = default;
  // A copy starts its own life: created and started again by the host.
  Chaos(const Chaos& o) : Behaviour(o) {}

  void onCreate() override {
    Count("onCreate");
    if (created_) Violation("onCreate twice");
    created_ = true;
    Act();
  }
  void onStart() override {
    Count("onStart");
    if (!created_) Violation("onStart before onCreate");
    if (started_) Violation("onStart twice");
    started_ = true;
    Running("onStart");
    Act();
  }
  void onFrame() override { Step("onFrame"); }
  void onAfterFrame() override { Step("onAfterFrame"); }
  void onPhysicsStep() override { Step("onPhysicsStep"); }
  void onCollision(const host::Contact&) override { Step("onCollision"); }
  void onTriggerEntry(const host::Contact&) override { Step("onTriggerEntry"); }
  void onPointerDown(const host::PointerEvent&) override { Step("onPointerDown"); }
  void onPointerUp(const host::PointerEvent&) override { Step("onPointerUp"); }
  void onPointerEnter(const host::PointerEvent&) override { Step("onPointerEnter"); }
  void onAppPause(bool) override { Step("onAppPause"); }
  void onAppQuit() override { Step("onAppQuit"); }

  // Bound to buttons.
  void Clicked() { Step("click"); }

 private:
  void Count(const char* hook) { ++g_world->calls[hook]; }
  void Violation(const std::string& what) {
    g_world->violations.push_back(object().path() + ": " + what);
  }
  void Running(const char* hook) {
    if (!isRunning()) Violation(std::string(hook) + " on a behaviour that is not running");
    if (destroyed()) Violation(std::string(hook) + " on a destroyed behaviour");
  }
  void Step(const char* hook) {
    Count(hook);
    if (!started_) Violation(std::string(hook) + " before onStart");
    Running(hook);
    Act();
  }

  host::Routine Wander() {
    for (int i = 0; i < 3; ++i) {
      if (g_world->Chance(0.5))
        co_await host::NextFrame{};
      else
        co_await host::WaitSeconds(0.05f);
      Count("routine");
      // A routine lives with its object, whether or not its behaviour is enabled.
      if (!object().activeInScene() || destroyed())
        Violation("routine of a destroyed behaviour or on an inactive object");
      Act();
    }
  }

  void Act() {
    World& w = *g_world;
    host::Engine& e = engine();
    if (!w.Chance(0.08)) return;
    switch (w.Pick(10)) {
      case 0:
        if (w.objects.size() < 160) Populate(e, w.Chance(0.5) ? w.Any() : nullptr, 0);
        break;
      case 1:
        if (host::SceneObject* o = w.Any()) e.Destroy(*o);
        break;
      case 2:
        if (host::SceneObject* o = w.Any()) o->SetActiveFlag(!o->activeFlag());
        break;
      case 3:
        if (host::SceneObject* o = w.Any(); o && w.objects.size() < 160)
          w.objects.emplace_back(e.Copy(*o, w.Chance(0.5) ? w.Any() : nullptr));
        break;
      case 4:
        if (host::SceneObject* o = w.Any())
          if (auto* c = o->Get<Chaos>()) e.Destroy(*c);
        break;
      case 5:
        if (host::SceneObject* o = w.Any())
          if (auto* c = o->Get<Chaos>()) c->set_enabled(!c->enabled());
        break;
      case 6:
        if (w.Chance(0.1)) e.LoadScene(w.Pick(2));
        break;
      case 7:
        if (object().activeInScene()) StartRoutine(Wander());
        break;
      case 8:
        e.Destroy(object());
        break;
      default:
        if (host::SceneObject* o = w.Any()) o->SetParent(w.Chance(0.5) ? w.Any() : nullptr);
        break;
    }
  }

  bool created_ = false;
  bool started_ = false;
};

// An object with a behaviour and, at random, a body, a collider or trigger and a button, and a
// few children.
void Populate(host::Engine& engine, host::SceneObject* parent, int depth) {
  World& w = *g_world;
  host::SceneObject& o = engine.CreateObject(Numbered("o", w.objects.size()), parent);
  w.objects.emplace_back(o);
  o.SetLocalPosition({static_cast<float>(w.Pick(6)), 0, static_cast<float>(w.Pick(6))});
  if (w.Chance(0.6)) {
    auto& box = o.Add<host::BoxCollider>();
    box.set_isTrigger(w.Chance(0.3));
    if (w.Chance(0.5)) {
      auto& body = o.Add<host::RigidBody>();
      body.set_useGravity(false);
      body.set_velocity({static_cast<float>(w.Pick(5) - 2), 0, static_cast<float>(w.Pick(5) - 2)});
    }
  }
  auto& chaos = o.Add<Chaos>();
  if (w.Chance(0.3)) o.Add<host::Button>().AddListener(chaos, &Chaos::Clicked);
  if (w.Chance(0.2)) o.SetActiveFlag(false);
  if (depth < 2)
    for (int i = w.Pick(3); i > 0; --i) Populate(engine, &o, depth + 1);
}

void BuildScene(host::Engine& engine) {
  host::SceneObject& events = engine.CreateObject("EventSystem");
  events.Add<host::EventSystem>();
  events.Add<host::PointerInputModule>();
  for (int i = 0; i < 12; ++i) Populate(engine, nullptr, 0);
}

class StructuralChangesTest : public test::HostTest {
 protected:
  StructuralChangesTest() {
    g_world = &world;
    world.engine = engine.get();
  }
  ~StructuralChangesTest() override {
    log.reset();
    engine.reset();  // the scene goes while the world it reports to still exists
    g_world = nullptr;
  }
  World world;
};

TEST_F(StructuralChangesTest, NothingIsFreedUnderTheHostAndTheLifecycleHolds) {
  engine->RegisterScene(0, "zero", BuildScene);
  engine->RegisterScene(1, "one", BuildScene);
  engine->time().physicsStep = 0.02f;
  engine->LoadScene(0);
  auto& pointers = engine->Get<host::Pointers>();
  for (int frame = 0; frame < 3000; ++frame) {
    // Between frames: what the devices, the window and the tools do.
    if (world.Chance(0.3))
      if (host::SceneObject* o = world.Any()) pointers.Down(*o, world.Pick(2));
    if (world.Chance(0.3)) pointers.Up(world.Pick(2));
    if (world.Chance(0.2))
      if (host::SceneObject* o = world.Any()) pointers.Enter(*o, world.Pick(2));
    if (world.Chance(0.1))
      if (host::SceneObject* o = world.Any())
        if (auto* button = o->Get<host::Button>()) button->Click();
    if (world.Chance(0.05)) engine->SetApplicationPaused(world.Chance(0.5));
    if (world.Chance(0.01)) engine->LoadScene(world.Pick(2));
    if (world.Chance(0.02))
      if (host::SceneObject* o = world.Any()) engine->Destroy(*o);
    engine->Step(world.Chance(0.1) ? 0.1f : 1.0f / 60.0f);
    if (frame % 100 == 0) world.Prune();
    if (engine->rootObjects().size() < 4) {
      // A tool adding content between frames: what its hooks destroy waits until it is done.
      host::Engine::CallScope scope(*engine);
      BuildScene(*engine);
    }
  }
  // A fresh scene that has run a frame, so that some listeners hear the quit.
  engine->LoadScene(0);
  engine->Step(1.0f / 60.0f);
  engine->Quit();
  engine->Step(1.0f / 60.0f);

  EXPECT_TRUE(world.violations.empty())
      << world.violations.size() << " violations, first: " << world.violations.front();
  for (const char* hook : {"onCreate", "onStart", "onFrame", "onAfterFrame", "onPhysicsStep",
                           "onCollision", "onTriggerEntry", "onPointerDown", "onPointerUp",
                           "onPointerEnter", "click", "routine", "onAppPause", "onAppQuit"})
    EXPECT_GT(world.calls[hook], 0) << hook << " never ran: the test no longer covers it";
}

}  // namespace
