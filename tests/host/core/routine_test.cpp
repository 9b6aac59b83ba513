#include <string>
#include <vector>

#include "host_fixture.h"

namespace {

class Waiter : public host::Behaviour {
 public:
  std::vector<std::string> marks;
  void onStart() override { StartRoutine(Run()); }
  host::Routine Run() {
    marks.push_back("begun " + std::to_string(engine().time().frameCount));
    co_await host::NextFrame{};
    marks.push_back("next " + std::to_string(engine().time().frameCount));
    co_await host::WaitSeconds{0.5f};
    marks.push_back("seconds " + std::to_string(engine().time().frameCount));
    co_await host::EndOfFrame{};
    marks.push_back("end " + std::to_string(engine().time().frameCount));
  }
};

using RoutineTest = test::HostTest;

TEST_F(RoutineTest, WaitsForNextFrameScaledSecondsAndEndOfFrame) {
  auto& w = Object("w").Add<Waiter>();
  Frames(1, 0.1f);  // frame 1: onStart() runs the routine to its first wait
  Frames(1, 0.1f);  // frame 2: next frame
  engine->time().timeScale = 0;
  Frames(10, 0.1f);  // game time stands still: no seconds pass
  engine->time().timeScale = 1;
  Frames(4, 0.1f);  // frames 13..16: 0.4 s of game time
  EXPECT_EQ(w.marks, (std::vector<std::string>{"begun 1", "next 2"}));
  Frames(1, 0.1f);  // frame 17: 0.5 s reached, then the end of the same frame
  EXPECT_EQ(w.marks, (std::vector<std::string>{"begun 1", "next 2", "seconds 17", "end 17"}));
}

TEST_F(RoutineTest, EndsWhenItsObjectIsDeactivated) {
  auto& o = Object("o");
  auto& w = o.Add<Waiter>();
  Frames(1);
  o.SetActiveFlag(false);
  o.SetActiveFlag(true);
  Frames(5);
  EXPECT_EQ(w.marks, (std::vector<std::string>{"begun 1"}));
}

}  // namespace
