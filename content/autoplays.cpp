/*
 * Keeps the table of named autoplays, built on the first call and shared afterwards, and steps the
 * engine in fixed sixtieths of a second.
 */
#include "content/autoplay.h"

#include "content/autoplay_mission.h"

namespace content {

const std::vector<Autoplay>& Autoplays() {
  static const std::vector<Autoplay> autoplays = {
      {"mission", "the waterfront mission: marker, start, every gate, completion",
       RunMissionAutoplay},
  };
  return autoplays;
}

void RunFrames(host::Engine& engine, int frames) {
  for (int i = 0; i < frames; ++i) engine.Step(1.0f / 60.0f);
}

}  // namespace content
