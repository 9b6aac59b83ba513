#pragma once

namespace host {

class Engine;

// Where in the frame a service does its per-frame work (see Engine for the whole order).
enum class FramePhase {
  kInput,      // after physics, before onFrame(): input state and pointer events
  kAnimation,  // after the frame's routines: tweens and animations
  kRender,     // after onAfterFrame()
  kFrameEnd,   // after end-of-frame routines, before destroyed objects are removed
  kSceneLoad,  // a scene load: the old scene's objects are gone, the new scene is not built yet
};

// Inside each phase the services run in this order, whatever order the scripts first asked for
// them in: input state before the pointer events that read it, and so on. A service that works
// every frame takes its place here.
enum class ServiceOrder {
  kInput,
  kPointers,
  kAds,  // the ad network's loads and events, before the scripts' frame reads them
  kTweens,
  kAnimation,  // after the tweens: an animated panel ends where its clip says
  kSoundMix,   // after everything that sets a sound this frame, before the frame is heard
  kUnordered,  // services without per-frame work
};

// A host service that the engine owns, found by type: engine.Get<Input>(). A service that
// works every frame overrides OnPhase and names its place in ServiceOrder.
class Service {
 public:
  explicit Service(ServiceOrder order = ServiceOrder::kUnordered) : order_(order) {}
  virtual ~Service() = default;
  virtual void OnPhase(FramePhase /*phase*/, Engine& /*engine*/) {}
  ServiceOrder order() const { return order_; }

 private:
  ServiceOrder order_;
};

}  // namespace host
