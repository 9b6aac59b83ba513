#pragma once

namespace host {

class Engine;

// Where in the frame a service does its per-frame work (see Engine for the whole order).
enum class FramePhase {
  kInput,      // after physics, before onFrame(): input state and pointer events
  kAnimation,  // after the frame's routines: tweens and animations
  kRender,     // after onAfterFrame()
  kFrameEnd,   // after end-of-frame routines, before destroyed objects are removed
};

// A host service that the engine owns, found by type: engine.Get<Input>(). A service that
// works every frame overrides OnPhase.
class Service {
 public:
  virtual ~Service() = default;
  virtual void OnPhase(FramePhase /*phase*/, Engine& /*engine*/) {}
};

}  // namespace host
