#include "shared/best_time.h"

#include <string>

#include "host/ui.h"
#include "host_fixture.h"
#include "open_world_fixture.h"
#include "missions/start_mission1.h"

namespace {

TEST(BestTimeRules, OnlyAFasterRunOrTheFirstIsKept) {
  struct Case {
    const char* what;
    int before;  // 0: no best yet
    double seconds;
    bool newBest;
    int after;
  };
  const Case cases[] = {
      {"first run", 0, 21.4567, true, 21457},
      {"beaten by a millisecond", 21457, 21.456, true, 21456},
      {"equalled", 21457, 21.457, false, 21457},
      {"slower", 21457, 30.0, false, 21457},
      {"halves of a millisecond go to the even one", 0, 10.0005, true, 10000},
  };
  for (const Case& c : cases) {
    host::MemoryPreferences store;
    store.SetInt("save", 700);
    if (c.before > 0) store.SetInt("best_city", c.before);
    const shared::RunResult r = shared::KeepBestTime(store, "best_city", c.seconds);
    EXPECT_EQ(r.newBest, c.newBest) << c.what;
    EXPECT_EQ(r.bestMillis, c.after) << c.what;
    EXPECT_EQ(store.GetInt("best_city"), c.after) << c.what;
    EXPECT_EQ(store.GetInt("save"), 700) << c.what;
  }
  EXPECT_EQ(shared::RunTimeText(21457), "21.46 s");
  EXPECT_EQ(shared::RunTimeText(5), "0.00 s");  // 0.5 hundredths: to the even one
  EXPECT_EQ(shared::RunTimeText(61005), "61.00 s");
}

// The mountain's mission (26 gates), driven gate by gate on frames of one physics step.
class MissionBestTimeTest : public test::OpenWorldTest {
 protected:
  std::string TextOf(const std::string& path) { return Find(path).Get<host::Text>()->text; }
  void Start() {
    DriveInto(Find("World/start_challange1 (1)"));
    Find("Canvas/MissionScreen/Back mountain/Start").Get<host::Button>()->Click();
    Step();
  }
  // A whole run, waiting `extra` frames of 0.02 s before the last gate.
  void Complete(int extra) {
    Start();
    for (int n = 1; n <= 26; ++n) {
      if (n == 26) Step(extra);
      DriveInto(Find("World/Course mountain/gate " + std::to_string(n)));
    }
    Step();
    ASSERT_TRUE(Find("Canvas/MissionScreen/Complete").activeInScene());
    Step();
  }
};

TEST_F(MissionBestTimeTest, ACompletedRunKeepsItsBestAndTheSecondSlowerOneDoesNot) {
  EXPECT_EQ(TextOf("Canvas/MissionScreen/Back mountain/BestTime"), "");
  Complete(0);
  const int first = engine->preferences().GetInt("best_mountain");
  EXPECT_GT(first, 0);
  EXPECT_NE(TextOf("Canvas/MissionScreen/Complete/RunTime").find("BEST"), std::string::npos);
  EXPECT_EQ(TextOf("Canvas/MissionScreen/Complete/NewBest"), "NEW BEST");
  EXPECT_EQ(TextOf("Canvas/MissionScreen/Back mountain/BestTime"),
            "BEST " + shared::RunTimeText(first));

  // Back to free driving by the panel's map button, and the same mission again.
  Find("Canvas/MissionScreen/Complete/mountain").Get<host::Button>()->Click();
  Step();
  Complete(100);  // two seconds slower
  EXPECT_EQ(engine->preferences().GetInt("best_mountain"), first);
  EXPECT_EQ(TextOf("Canvas/MissionScreen/Complete/NewBest"), "");
  EXPECT_EQ(shared::LastRun::runMillis - first, 2000);
  // The other missions' keys and the cars' are left as they were.
  for (const char* key : {"best_waterfront", "best_race_arena", "best_drag", "car2"})
    EXPECT_FALSE(engine->preferences().HasKey(key)) << key;
}

TEST_F(MissionBestTimeTest, AFailedRunChangesNothing) {
  Start();
  DriveInto(Find("World/Course mountain/gate 1"));
  Frames(1, 40.0f);  // the clock runs out
  ASSERT_TRUE(Find("Canvas/MissionScreen/GameOver").activeInScene());
  EXPECT_FALSE(engine->preferences().HasKey("best_mountain"));
  EXPECT_EQ(shared::LastRun::which, -1);
}

}  // namespace
