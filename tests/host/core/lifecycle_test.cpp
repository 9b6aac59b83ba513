/*
 * Runs the engine frame by frame and checks when hooks are called, scenes are swapped, objects are
 * removed and contacts begin. Many tests put a Recorder on their objects; its hooks append to the
 * fixture's list through a global pointer, and the test compares that list. The others use small
 * local behaviours that act from inside a hook or a click. Loads and removals asked for there wait
 * until the frame or click ends, so the checks come after it.
 */
#include <string>
#include <vector>

#include "host/physics.h"
#include "host/ui.h"
#include "host_fixture.h"

namespace {

// Records every hook call as "name:hook".
std::vector<std::string>* g_calls = nullptr;

// The hooks write through g_calls without a null check, so a Recorder may only be called while a
// LifecycleTest is alive.
class Recorder : public host::Behaviour {
 public:
  // Copied along with the component, so a copy's calls carry the same prefix as its template's.
  std::string id = "r";
  void onCreate() override { Note("onCreate"); }
  void onStart() override { Note("start"); }
  void onFrame() override { Note("update"); }
  void onAfterFrame() override { Note("onAfterFrame"); }
  void onPhysicsStep() override { Note("onPhysicsStep"); }
  void onTriggerEntry(const host::Contact& contact) override {
    Note("trigger " + contact.other.name());
  }
  void onCollision(const host::Contact& c) override { Note("collision " + c.other.name()); }

 private:
  void Note(const std::string& hook) { g_calls->push_back(id + ":" + hook); }
};

// Only onFrame(): the host must not call the other hooks.
class UpdateOnly : public host::Behaviour {
 public:
  int updates = 0;
  void onFrame() override { ++updates; }
};

class LifecycleTest : public test::HostTest {
 protected:
  LifecycleTest() { g_calls = &calls; }
  // The list is destroyed before the base class is torn down, so the pointer must not outlast this
  // destructor.
  ~LifecycleTest() override { g_calls = nullptr; }
  std::vector<std::string> calls;
};

TEST_F(LifecycleTest, SceneContentWakesAfterTheBuilderAndStartsInTheFirstFrame) {
  engine->RegisterScene(0, "test", [](host::Engine& e) {
    auto& a = e.CreateObject("a").Add<Recorder>();
    a.id = "a";  // filled after Add: onCreate must still see it
    auto& b = e.CreateObject("b").Add<Recorder>();
    b.id = "b";
  });
  // Outside a frame the load happens at once: both onCreate calls are in the list before any frame
  // has run.
  engine->LoadScene(0);
  EXPECT_EQ(calls, (std::vector<std::string>{"a:onCreate", "b:onCreate"}));
  calls.clear();
  // The step is as long as the frame, so exactly one physics step falls into it.
  engine->time().physicsStep = 0.02f;
  Frames(1, 0.02f);
  // Each phase goes through both objects before the next phase begins, and start comes ahead of
  // the first physics step.
  EXPECT_EQ(calls,
            (std::vector<std::string>{"a:start", "b:start", "a:onPhysicsStep", "b:onPhysicsStep",
                                      "a:update", "b:update", "a:onAfterFrame", "b:onAfterFrame"}));
  EXPECT_EQ(engine->time().frameCount, 1);
}

TEST_F(LifecycleTest, InactiveObjectsWaitAndDisabledBehavioursGetNoCalls) {
  auto& parent = Object("parent");
  parent.SetActiveFlag(false);
  auto& child = Object("child", &parent);
  // Under an inactive parent even onCreate is held back, though the child's own flag is on.
  child.Add<Recorder>().id = "c";
  Frames(2);
  EXPECT_TRUE(calls.empty());
  parent.SetActiveFlag(true);
  // Activation calls onCreate right away, but start waits for the next frame.
  EXPECT_EQ(calls, (std::vector<std::string>{"c:onCreate"}));
  Frames(1);
  EXPECT_EQ(calls.at(1), "c:start");

  auto& other = Object("other");
  auto& counter = other.Add<UpdateOnly>();
  Frames(2);
  counter.set_enabled(false);
  Frames(3);
  // Two frames ran while it was enabled; the three after that add nothing.
  EXPECT_EQ(counter.updates, 2);
  counter.set_enabled(true);
  // Enabled again, but on an inactive object: a behaviour needs both to be updated, so the count
  // stays at 2.
  other.SetActiveFlag(false);
  Frames(1);
  EXPECT_EQ(counter.updates, 2);
}

TEST_F(LifecycleTest, TimeScaleAndCaptureRate) {
  engine->time().timeScale = 0;
  Frames(1, 0.5f);
  // A scale of 0 stops scaled time only; the unscaled time still shows the 0.5 s passed in.
  EXPECT_EQ(engine->time().frameTime, 0.0f);
  EXPECT_EQ(engine->time().unscaledFrameTime, 0.5f);
  engine->time().timeScale = 2;
  // A capture rate replaces the real length of the frame: the 3 s passed below are ignored, 1 / 25
  // = 0.04 s is used, and the scale of 2 makes that 0.08 s.
  engine->time().captureFrameRate = 25;
  Frames(1, 3.0f);
  EXPECT_FLOAT_EQ(engine->time().unscaledFrameTime, 0.04f);
  EXPECT_FLOAT_EQ(engine->time().frameTime, 0.08f);
}

TEST_F(LifecycleTest, LoadHappensAtTheEndOfTheFrameAndStaticsSurvive) {
  static host::Static<int> counter{7};
  engine->RegisterScene(1, "one", [](host::Engine& e) { e.CreateObject("in one"); });
  engine->RegisterScene(2, "two", [](host::Engine& e) { e.CreateObject("in two"); });
  engine->LoadScene(1);
  SCENE_OBJECT(old);
  old = *engine->FindObject("in one");
  counter = 9;

  // Static because a member function of a local class can't use the test's ordinary locals; set by
  // hand below because a static keeps its value if the test runs again in the same process.
  static bool seen_during_frame;
  seen_during_frame = false;
  class Loader : public host::Behaviour {
   public:
    void onFrame() override {
      engine().LoadScene(2);
      // Looked up after the load was asked for, to show that the old scene outlives the rest of
      // the hook.
      seen_during_frame = engine().FindObject("in one") != nullptr;
    }
  };
  engine->FindObject("in one")->Add<Loader>();
  Frames(1);
  EXPECT_TRUE(seen_during_frame);
  EXPECT_EQ(engine->activeSceneIndex(), 2);
  // The reference notices that its object went with the old scene and gives null, not a stale
  // pointer.
  EXPECT_EQ(old.get(), nullptr);
  EXPECT_NE(engine->FindObject("in two"), nullptr);
  EXPECT_EQ(counter, 9);
  // Only this reset brings back the starting value of 7; the scene change above left the 9 alone.
  host::ResetProcessState();
  EXPECT_EQ(counter, 7);

  // Only scenes 1 and 2 are registered here, so asking for 5 is answered with an error line.
  engine->LoadScene(5);
  EXPECT_EQ(Errors().back(), "LoadScene: there is no scene 5 in the scene list");
}

TEST_F(LifecycleTest, EmptyOrDeadReferenceEndsTheHookWithOneErrorLine) {
  class UsesLabel : public host::Behaviour {
   public:
    SCENE_OBJECT(panel);
    int reached = 0;
    void onFrame() override {
      // Using the empty reference ends the hook here, so the counter below shows whether the hook
      // got past it.
      panel->SetActiveFlag(true);
      ++reached;
    }
  };
  auto& user = Object("car").Add<UsesLabel>();
  Frames(1);
  EXPECT_EQ(user.reached, 0);
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_EQ(Errors()[0], "car/UsesLabel (onFrame): field 'panel' is empty; assign it in the scene");

  auto& panel = Object("panel");
  user.panel = panel;
  Frames(1);
  EXPECT_EQ(user.reached, 1);
  engine->Destroy(panel);
  // Drops the line about the empty field, so that the count of 1 below is for the dead object
  // alone. The two cases have different messages.
  log->Clear();
  Frames(1);
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_EQ(Errors()[0],
            "car/UsesLabel (onFrame): field 'panel' points at an object that no longer exists");
}

TEST_F(LifecycleTest, DestroyedObjectsLeaveAtTheEndOfTheFrame) {
  class SelfDestruct : public host::Behaviour {
   public:
    void onFrame() override {
      engine().Destroy(object());
      // Still there until the frame ends, but no longer active.
      if (engine().objectTable().Get(object().handle()) == nullptr || object().activeInScene())
        engine().log().Error("destroyed too early or still active");
    }
  };
  auto& o = Object("bomb");
  // The child has nothing to do with the removal itself; it shows that children go with their
  // parent.
  Object("child", &o).Add<UpdateOnly>();
  o.Add<SelfDestruct>();
  host::ObjectRef ref(o);
  Frames(1);
  // SelfDestruct reports a failed check as an error line, so an empty log means that the object
  // was still there but inactive right after Destroy.
  EXPECT_TRUE(Errors().empty());
  EXPECT_EQ(ref.get(), nullptr);
  EXPECT_EQ(engine->FindObject("child"), nullptr);
}

TEST_F(LifecycleTest, ContactsBeginOncePerOverlapForBothObjects) {
  auto& car = Object("car");
  // Only the car has a body, yet both sides of each contact hear of it.
  car.Add<host::RigidBody>();
  car.Add<host::BoxCollider>().set_size({2, 2, 4});
  car.Add<Recorder>().id = "car";
  auto& gate = Object("gate");
  gate.SetPosition({0, 0, 10});
  auto& trigger = gate.Add<host::BoxCollider>();
  trigger.set_isTrigger(true);
  gate.Add<Recorder>().id = "gate";
  auto& wall = Object("wall");
  wall.SetPosition({0, 0, -10});
  wall.Add<host::SphereCollider>().set_radius(1);
  wall.Add<Recorder>().id = "wall";
  Frames(1);
  // Drops the calls of the first frame, in which the behaviours start.
  calls.clear();

  auto contacts = [&] {
    std::vector<std::string> out;
    for (auto& c : calls)
      if (c.find("trigger") != std::string::npos || c.find("collision") != std::string::npos)
        out.push_back(c);
    return out;
  };
  // The car's box is 4 long, so it now spans z 7.5 to 11.5 and takes in the gate's centre at 10.
  car.SetPosition({0, 0, 9.5f});
  Frames(4, 0.02f);  // still inside after the first step: one entry only
  EXPECT_EQ(contacts(), (std::vector<std::string>{"car:trigger gate", "gate:trigger car"}));
  calls.clear();
  // The box now spans z -11 to -7 and meets the wall's sphere, which spans -11 to -9. Neither
  // collider is a trigger, so the hook is onCollision.
  car.SetPosition({0, 0, -9});
  Frames(1, 0.02f);
  EXPECT_EQ(contacts(), (std::vector<std::string>{"car:collision wall", "wall:collision car"}));

  // An inactive object takes part in nothing; active again while overlapping begins anew.
  calls.clear();
  car.SetPosition({0, 0, 10});
  gate.SetActiveFlag(false);
  Frames(2, 0.02f);
  EXPECT_TRUE(contacts().empty());
  gate.SetActiveFlag(true);
  Frames(1, 0.02f);
  EXPECT_EQ(contacts().size(), 2u);
}

TEST_F(LifecycleTest, KinematicBodiesMoveByTheirVelocity) {
  auto& car = Object("car");
  car.Add<host::RigidBody>().set_velocity({0, 0, 10});
  // Ten frames of 0.02 s are 0.2 s, which at 10 units a second makes 2 units.
  Frames(10, 0.02f);
  EXPECT_NEAR(car.position().z, 2.0f, 1e-4f);
}

TEST_F(LifecycleTest, InstantiateCopiesComponentsAndWakesTheCopy) {
  auto& templ = Object("wheel shape");
  templ.Add<Recorder>().id = "copy";
  templ.SetActiveFlag(false);
  auto& parent = Object("wheel");
  parent.SetPosition({1, 2, 3});
  // Drops what the template recorded while it was still active, so that only the copy's calls
  // count.
  calls.clear();
  host::SceneObject& copy = engine->Copy(templ, &parent);
  EXPECT_TRUE(calls.empty());  // the template is inactive, and so is its copy
  copy.SetActiveFlag(true);
  EXPECT_EQ(calls, (std::vector<std::string>{"copy:onCreate"}));
  EXPECT_EQ(copy.parent(), &parent);
  EXPECT_EQ(copy.name(), "wheel shape");
  EXPECT_NE(copy.Get<Recorder>(), templ.Get<Recorder>());
}

}  // namespace

namespace {

// A click from outside the frame loop that loads another scene: the load waits for the end
// of the click, so the button and its listener are not freed while they run.
TEST_F(LifecycleTest, AClickBetweenFramesLoadsItsSceneWhenTheClickEnds) {
  // The same listener is added twice, so the second call still runs on the object after the first
  // has asked for the load and the removal.
  class Leaver : public host::Behaviour {
   public:
    void Leave() {
      engine().LoadScene(1);
      engine().Destroy(object());
      object().set_name("left");  // still here: the removal waits
    }
  };
  engine->RegisterScene(0, "menu", [](host::Engine& e) {
    auto& o = e.CreateObject("menu");
    auto& leaver = o.Add<Leaver>();
    auto& button = o.Add<host::Button>();
    button.AddListener(leaver, &Leaver::Leave);
    button.AddListener(leaver, &Leaver::Leave);
  });
  engine->RegisterScene(1, "next", [](host::Engine& e) { e.CreateObject("next"); });
  engine->LoadScene(0);
  Frames(1);  // listeners hear clicks once started
  engine->FindObject("menu")->Get<host::Button>()->Click();
  EXPECT_EQ(engine->activeSceneIndex(), 1);
  EXPECT_NE(engine->FindObject("next"), nullptr);
  // Looks for the new name, because the listener renamed the object; a search for "menu" would
  // find nothing even if it had stayed.
  EXPECT_EQ(engine->FindObject("left"), nullptr);
}

}  // namespace
