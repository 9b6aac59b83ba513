/*
 * Turns a finished run's seconds into whole milliseconds, compares them with the stored best and
 * publishes the outcome. CompleteTimedRun calls KeepBestTime first, then fills LastRun, logs a
 * line and hands a new best to the run recorder. The panel and the label are not notified: they
 * poll LastRun and the store once a frame.
 */
#include "shared/best_time.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "host/run_recorder.h"
#include "shared/format.h"

namespace shared {

RunResult KeepBestTime(host::PreferenceStore& store, const std::string& key, double seconds) {
  RunResult r;
  // Whole milliseconds: the same run always keeps the same number, and equal means equal.
  r.runMillis = static_cast<int>(RoundHalfEven(std::max(seconds, 0.0) * 1000.0));
  const int before = store.GetInt(key);
  // With 14283 stored, a run of 14282 is a new best and another 14283 is not.
  r.newBest = before <= 0 || r.runMillis < before;
  if (r.newBest) store.SetInt(key, r.runMillis);
  r.bestMillis = r.newBest ? r.runMillis : before;
  return r;
}

// `which` must be 0 to 6: it picks the key for the store, the log line and the recorder.
RunResult CompleteTimedRun(host::Engine& engine, int which, double seconds,
                           host::SceneObject& car) {
  const RunResult r = KeepBestTime(engine.preferences(), kBestTimeKeys[which], seconds);
  LastRun::runMillis = r.runMillis;
  LastRun::bestMillis = r.bestMillis;
  LastRun::newBest = r.newBest;
  LastRun::which = which;
  char line[128];
  std::snprintf(line, sizeof line, "%s: %d.%03d s, best %d.%03d s%s", kBestTimeKeys[which],
                r.runMillis / 1000, r.runMillis % 1000, r.bestMillis / 1000, r.bestMillis % 1000,
                r.newBest ? ", NEW BEST" : "");
  engine.log().Info(line);
  if (r.newBest)
    engine.Get<host::RunRecorder>().Keep(
        kBestTimeKeys[which],
        std::string(kBestTimeKeys[which]) + " " + std::to_string(r.runMillis) + " ms", car);
  return r;
}

std::string RunTimeText(int millis) {
  char text[32];
  // 14283 ms is 1428.3 hundredths and shows as "14.28 s"; the tie at 14285 ms goes to the even
  // 1428 as well.
  const int hundredths = static_cast<int>(RoundHalfEven(millis / 10.0));
  std::snprintf(text, sizeof text, "%d.%02d s", hundredths / 100, hundredths % 100);
  return text;
}

void RunTimePanel::onFrame() {
  if (LastRun::which < 0) return;
  timeText->text =
      "TIME " + RunTimeText(LastRun::runMillis) + "    BEST " + RunTimeText(LastRun::bestMillis);
  newBestText->text = LastRun::newBest ? "NEW BEST" : "";
}

void BestTimeLabel::onFrame() {
  const int best = engine().preferences().GetInt(key);
  label->text = best > 0 ? "BEST " + RunTimeText(best) : "";
}

}  // namespace shared
