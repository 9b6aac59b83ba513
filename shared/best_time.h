#pragma once

#include <string>

#include "host/component.h"
#include "host/engine.h"
#include "host/handle.h"
#include "host/preferences.h"
#include "host/process_state.h"
#include "host/ui.h"

namespace shared {

// The store's keys of the best times, in whole milliseconds (0 or missing: no best yet). They
// sit beside "save" and "car1" .. "car5" and never touch them.
inline constexpr const char* kBestTimeKeys[] = {
    "best_waterfront", "best_mountain",   "best_city", "best_airport",
    "best_race_arena", "best_time_trial", "best_drag"};
inline constexpr int kBestTimeCount = 7;
inline constexpr int kBestTimeTrial = 5;  // the race arena's count-up challenge
inline constexpr int kBestDrag = 6;

// What a completed run did to its best time.
struct RunResult {
  int runMillis = 0;
  int bestMillis = 0;    // the best after this run
  bool newBest = false;  // strictly faster than the best before, or the first time kept
};

// A completed run of `seconds` against the best under `key`: a faster run (or the first one) is
// written at once, so it is on disk before the game goes on; an equal or slower one writes
// nothing. A failed or abandoned run never comes here.
RunResult KeepBestTime(host::PreferenceStore& store, const std::string& key, double seconds);

// A completed run of best time `which` (an index of kBestTimeKeys) by `car`: keeps the best,
// tells the completion panel (LastRun), writes one log line ("best_drag: 14.283 s, best
// 14.283 s, NEW BEST") and, for a new best, keeps the run as it was played beside the store.
RunResult CompleteTimedRun(host::Engine& engine, int which, double seconds, host::SceneObject& car);

// "23.45 s": a time shown on a panel, to the hundredth.
std::string RunTimeText(int millis);

// The last completed run of the process, for the completion panel that shows it.
struct LastRun {
  static inline host::Static<int> runMillis{0};
  static inline host::Static<int> bestMillis{0};
  static inline host::Static<bool> newBest{false};
  // Which best time it was (an index of kBestTimeKeys), -1 before the first completed run.
  static inline host::Static<int> which{-1};
};

// On a completion panel: shows the last run's time and best, and NEW BEST when it was beaten.
class RunTimePanel : public host::Behaviour {
 public:
  SCENE_REF(host::Text, timeText);
  SCENE_REF(host::Text, newBestText);
  void onFrame() override;
};

// On a mission's screen: shows the best time kept under `key`, or nothing before there is one.
class BestTimeLabel : public host::Behaviour {
 public:
  std::string key;
  SCENE_REF(host::Text, label);
  void onFrame() override;
};

}  // namespace shared
