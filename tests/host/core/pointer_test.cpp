/*
 * Feeds presses, releases and moves of pointers to the engine and checks which objects hear of
 * them and in what order. The calls on Pointers only queue events; the next frame delivers them
 * ahead of the updates, provided that an object with an event system and an input module is there
 * to route them. The behaviours write what they hear into the fixture's journal, so a test queues
 * events, runs a frame and compares lines.
 */
#include "host/pointer.h"

#include <string>
#include <vector>

#include "host_fixture.h"

namespace {

// Writes every pointer hook and update it gets into one shared journal.
class Recorder : public host::Behaviour {
 public:
  // The journal is borrowed and must outlive each hook call.
  explicit Recorder(std::vector<std::string>* journal) : journal_(journal) {}
  void onFrame() override { Write("update"); }
  void onPointerDown(const host::PointerEvent& e) override { Write("down", e.pointerId); }
  void onPointerUp(const host::PointerEvent& e) override { Write("up", e.pointerId); }
  void onPointerEnter(const host::PointerEvent& e) override { Write("enter", e.pointerId); }

 private:
  void Write(const char* what, int pointer = 0) {
    std::string line = std::string(what) + " " + object().name();
    // Pointer 0 gets no suffix: its press reads "down button", while that of pointer 1 on "left"
    // reads "down left #1".
    if (pointer != 0) line += " #" + std::to_string(pointer);
    journal_->push_back(line);
  }
  std::vector<std::string>* journal_;
};

// Only pressable: no update, so the journal holds only what a button under the pointer hears.
class DownOnly : public host::Behaviour {
 public:
  explicit DownOnly(std::vector<std::string>* journal) : journal_(journal) {}
  void onPointerDown(const host::PointerEvent&) override {
    journal_->push_back("down " + object().name());
  }

 private:
  std::vector<std::string>* journal_;
};

class PointerTest : public test::HostTest {
 protected:
  PointerTest() {
    host::SceneObject& es = Object("EventSystem");
    es.Add<host::EventSystem>();
    es.Add<host::PointerInputModule>();
    event_system = &es;
    canvas = &Object("Canvas");
  }
  host::SceneObject& Element(const char* name, host::SceneObject* parent = nullptr) {
    host::SceneObject& o = Object(name, parent ? parent : canvas);
    o.Add<Recorder>(&journal);
    return o;
  }
  host::Pointers& pointers() { return engine->Get<host::Pointers>(); }

  std::vector<std::string> journal;
  host::SceneObject* event_system = nullptr;
  host::SceneObject* canvas = nullptr;
};

using Lines = std::vector<std::string>;

TEST_F(PointerTest, EventsBetweenFramesArriveInOrderBeforeTheNextUpdate) {
  host::SceneObject& button = Element("button");
  // Lets the new element have its first frame, whose update line is then cleared away.
  Frames(1);
  journal.clear();
  // No Enter is sent first: a press on an object that the pointer wasn't over brings the enter
  // line with it.
  pointers().Down(button);
  pointers().Up();
  Frames(1);
  EXPECT_EQ(journal, (Lines{"enter button", "down button", "up button", "update button"}));
  journal.clear();
  Frames(1);
  EXPECT_EQ(journal, (Lines{"update button"})) << "events are delivered once";
}

TEST_F(PointerTest, DownBubblesToTheNearestHandlerAndUpFollowsThePressNotThePointer) {
  host::SceneObject& panel = Object("panel", canvas);
  panel.Add<DownOnly>(&journal);
  host::SceneObject& button = Object("button", &panel);
  button.Add<DownOnly>(&journal);
  host::SceneObject& label = Object("label", &button);  // the picture on top of the button
  host::SceneObject& other = Object("other", canvas);
  other.Add<DownOnly>(&journal);
  Frames(1);

  // The label has no handler of its own, so the press climbs to its parent, the button, and ends
  // there.
  pointers().Down(label);
  Frames(1);
  EXPECT_EQ(journal, (Lines{"down button"})) << "only the nearest handler, not the panel";

  // Released over another element: the up belongs to the press, so a held button lets go.
  host::SceneObject& held = Element("held");
  host::SceneObject& elsewhere = Element("elsewhere");
  Frames(1);
  journal.clear();
  pointers().Down(held);
  pointers().Enter(elsewhere);
  pointers().Up();
  Frames(1);
  EXPECT_EQ(journal, (Lines{"enter held", "down held", "enter elsewhere", "up held", "update held",
                            "update elsewhere"}));
}

TEST_F(PointerTest, EnterReachesOnlyObjectsNewlyUnderThePointerChildFirst) {
  host::SceneObject& panel = Element("panel");
  host::SceneObject& a = Element("a", &panel);
  host::SceneObject& b = Element("b", &panel);
  Frames(1);
  auto pointer_hooks = [&] {
    Lines out;
    for (const auto& line : journal)
      if (line.rfind("update", 0) != 0) out.push_back(line);
    // Emptied on each call, so every check sees only the lines since the one before.
    journal.clear();
    return out;
  };

  pointers().Enter(a);
  Frames(1);
  // The enter goes up through the parents, since a pointer over the child is over the panel as
  // well.
  EXPECT_EQ(pointer_hooks(), (Lines{"enter a", "enter panel"}));
  pointers().Enter(b);  // the panel stays under the pointer
  pointers().Down(b);   // already over b: no second enter
  Frames(1);
  EXPECT_EQ(pointer_hooks(), (Lines{"enter b", "down b"}));
  pointers().Up();
  // Leaving forgets what was under the pointer, which is why the panel is entered again below,
  // unlike in the move from a to b.
  pointers().Leave();  // a lifted finger
  pointers().Down(b);  // the next touch enters again
  Frames(1);
  EXPECT_EQ(pointer_hooks(), (Lines{"up b", "enter b", "enter panel", "down b"}));
}

TEST_F(PointerTest, PointersAreTrackedSeparately) {
  host::SceneObject& left = Element("left");
  host::SceneObject& right = Element("right");
  Frames(1);
  journal.clear();
  pointers().Down(left, 1);
  pointers().Down(right, 2);
  pointers().Up(1);
  Frames(1);
  // Events keep the order in which they were queued across pointers, and the up of pointer 1 goes
  // to the object that pointer 1 pressed, though pointer 2 pressed last.
  EXPECT_EQ(journal, (Lines{"enter left #1", "down left #1", "enter right #2", "down right #2",
                            "up left #1", "update left", "update right"}));
}

TEST_F(PointerTest, WithoutARoutingObjectEventsAreDroppedNotKept) {
  host::SceneObject& button = Element("button");
  Frames(1);
  engine->Destroy(*event_system);
  pointers().Down(button);
  Frames(1);
  // One update line from each of the two frames, and nothing from the press.
  EXPECT_EQ(journal, (Lines{"update button", "update button"}));

  // An event system without its input module gets no pointer input either.
  host::SceneObject& bare = Object("EventSystem");
  bare.Add<host::EventSystem>();
  pointers().Down(button);
  Frames(1);
  // The module comes one frame too late: the press was dropped in the frame before, so completing
  // the pair must not bring it back.
  bare.Add<host::PointerInputModule>();
  Frames(1);
  // Four frames have run since the button was made, one update line each.
  EXPECT_EQ(journal.size(), 4u) << "nothing but updates";
}

TEST_F(PointerTest, GoneInactiveOrDisabledTargetsHearNothing) {
  host::SceneObject& gone = Element("gone");
  host::SceneObject& hidden = Element("hidden");
  host::SceneObject& off = Element("off");
  Frames(1);
  pointers().Down(gone);
  // This press was queued while its target still existed, so the target has to be checked at
  // delivery as well.
  engine->Destroy(gone);
  hidden.SetActiveFlag(false);
  pointers().Down(hidden);
  off.Get<Recorder>()->set_enabled(false);
  pointers().Down(off);
  // Removes the update lines of the first frame. None of the three may be updated in the next one
  // either, so the journal must stay empty.
  journal.clear();
  Frames(1);
  // The message is built only if the check fails, so front() isn't called on an empty journal.
  EXPECT_TRUE(journal.empty()) << journal.front();
  EXPECT_TRUE(Errors().empty());
}

}  // namespace
