// Structural changes asked for from hooks, copies of templates, error lines of listeners and
// the order of services.
#include <string>
#include <vector>

#include "host/service.h"
#include "host/ui.h"
#include "host_fixture.h"

namespace {

// "d3": built by appending, which g++ 12 does not mistake for an overlapping copy.
std::string Numbered(const char* prefix, size_t n) {
  std::string name = prefix;
  name += std::to_string(n);
  return name;
}

// Destroys the object named `victim` when it is created.
class Destroyer : public host::Behaviour {
 public:
  std::string victim;
  void onCreate() override {
    if (host::SceneObject* o = engine().FindObject(victim)) engine().Destroy(*o);
  }
};

class Counter : public host::Behaviour {
 public:
  int frames = 0;
  void onFrame() override { ++frames; }
};

class Loader : public host::Behaviour {
 public:
  void onFrame() override { engine().LoadScene(0); }
};

using StructureTest = test::HostTest;

// A scene's own content destroying other content while it is being built: the build goes on
// with every behaviour intact and the victims leave once it is done.
TEST_F(StructureTest, CreationHooksDestroyingSceneContentWaitForTheBuild) {
  engine->RegisterScene(0, "built", [](host::Engine& e) {
    for (int i = 0; i < 4; ++i) {
      auto& d = e.CreateObject(Numbered("d", i)).Add<Destroyer>();
      d.victim = Numbered("d", i + 1);  // each destroys the next one
      e.CreateObject(Numbered("c", i)).Add<Counter>();
    }
  });
  engine->RegisterScene(1, "from a frame",
                        [](host::Engine& e) { e.CreateObject("loader").Add<Loader>(); });
  struct Case {
    const char* name;
    bool from_frame;
  };
  for (const Case& c : {Case{"between frames", false}, Case{"from a frame hook", true}}) {
    SCOPED_TRACE(c.name);
    if (c.from_frame) {
      engine->LoadScene(1);
      Frames(1);  // the loader asks for scene 0 in its frame
    } else {
      engine->LoadScene(0);
    }
    // d0 destroys d1, which is never created and so destroys nothing; d2 destroys d3.
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(engine->FindObject(Numbered("d", i)) == nullptr, i % 2 == 1) << i;
    Frames(2);
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(engine->FindObject(Numbered("c", i))->Get<Counter>()->frames, 2) << i;
  }
  EXPECT_TRUE(Errors().empty());
}

// Quit and the application-pause notification come from outside the frame (the window); a
// listener that destroys the others must not pull them away under the loop.
TEST_F(StructureTest, AppListenersDestroyingEachOtherAreAllHeardOnce) {
  static int heard;
  class Listener : public host::Behaviour {
   public:
    void onAppQuit() override { Hear(); }
    void onAppPause(bool) override { Hear(); }

   private:
    void Hear() {
      ++heard;
      for (host::SceneObject* root : engine().rootObjects()) engine().Destroy(*root);
    }
  };
  for (bool quit : {false, true}) {
    SCOPED_TRACE(quit ? "quit" : "pause");
    for (int i = 0; i < 3; ++i) Object("listener").Add<Listener>();
    Frames(1);
    heard = 0;
    if (quit)
      engine->Quit();
    else
      engine->SetApplicationPaused(true);
    // The first listener destroys everything: the others are inactive from then on and hear
    // nothing, and all of them are gone once the call returns.
    EXPECT_EQ(heard, 1);
    EXPECT_TRUE(engine->rootObjects().empty());
  }
}

// A template whose behaviour points at its own child and at an object outside it.
class Pointing : public host::Behaviour {
 public:
  SCENE_OBJECT(child);
  SCENE_OBJECT(outside);
  SCENE_REF(Counter, child_counter);
};

TEST_F(StructureTest, ACopyPointsAtItsOwnPartsAndKeepsOutsideReferences) {
  host::SceneObject& world = Object("world");
  host::SceneObject& original = Object("template");
  host::SceneObject& child = Object("child", &original);
  auto& pointing = original.Add<Pointing>();
  pointing.child = child;
  pointing.outside = world;
  pointing.child_counter = child.Add<Counter>();

  host::SceneObject& copy = engine->Copy(original);
  auto* copied = copy.Get<Pointing>();
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->child.get(), copy.Find("child"));
  EXPECT_EQ(copied->child_counter.get(), copy.Find("child")->Get<Counter>());
  EXPECT_EQ(copied->outside.get(), &world);
  // The original keeps its own.
  EXPECT_EQ(pointing.child.get(), &child);
  // A copy into the original's own subtree copies what was there, once.
  host::SceneObject& inner = engine->Copy(original, &child);
  EXPECT_EQ(inner.Find("child")->childCount(), 0u);
  EXPECT_EQ(inner.Get<Pointing>()->child.get(), inner.Find("child"));
  // The field keeps its name for error lines.
  EXPECT_STREQ(copied->child.field(), "child");
}

// The error line of a failing listener names the listener, not the button that was clicked.
TEST_F(StructureTest, AFailingListenerIsNamedInItsErrorLine) {
  class Menu : public host::Behaviour {
   public:
    SCENE_OBJECT(customTypes);
    void Open() { customTypes->SetActiveFlag(true); }
  };
  host::SceneObject& canvas = Object("Canvas");
  auto& menu = Object("Garage", &canvas).Add<Menu>();
  host::SceneObject& button = Object("TireButton", &canvas);
  button.Add<host::Button>().AddListener(menu, &Menu::Open);
  Frames(1);
  button.Get<host::Button>()->Click();
  EXPECT_EQ(Errors(), std::vector<std::string>{"Canvas/Garage/Menu (click): field 'customTypes' is "
                                               "empty; assign it in the scene"});
}

// Services run in their declared order, whatever order the scripts first asked for them in.
TEST_F(StructureTest, ServicesKeepTheirDeclaredOrderInsideAPhase) {
  static std::vector<std::string> ran;
  struct Late : host::Service {
    Late() : Service(host::ServiceOrder::kTweens) {}
    void OnPhase(host::FramePhase phase, host::Engine&) override {
      if (phase == host::FramePhase::kInput) ran.push_back("late");
    }
  };
  struct Early : host::Service {
    Early() : Service(host::ServiceOrder::kInput) {}
    void OnPhase(host::FramePhase phase, host::Engine&) override {
      if (phase == host::FramePhase::kInput) ran.push_back("early");
    }
  };
  ran.clear();
  engine->Get<Late>();
  engine->Get<Early>();
  Frames(1);
  EXPECT_EQ(ran, (std::vector<std::string>{"early", "late"}));
}

}  // namespace
