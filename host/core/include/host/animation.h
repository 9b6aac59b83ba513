#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/component.h"
#include "host/math.h"
#include "host/service.h"
#include "host/ui.h"

namespace host {

class Engine;
class SceneObject;

// Keyframes of one property of one object below the animator ("" is the animator's own object,
// else a child path such as "Panel/Title"). Values between keys are interpolated linearly;
// before the first key the first value holds, after the last the last. Active flags step: the
// latest key at or before the time counts.
template <class V>
struct Track {
  std::string path;
  std::vector<std::pair<float, V>> keys;  // (seconds into the clip, value), in time order
};

// At `time` seconds into the clip, the operation `operation` is called on every behaviour of the
// animator's object that offers it (see host/operations.h).
struct AnimationEvent {
  float time = 0;
  std::string operation;
};

// A named clip of keyframes.
struct AnimationClip {
  std::string name;
  float length = 1;  // seconds at speed 1
  bool loop = false;
  std::vector<Track<Vec3>> positions;  // the object's local position (canvas units for the UI)
  std::vector<Track<float>> alphas;    // its InterfaceGroup's alpha, else its Image's alpha
  std::vector<Track<Colour>> colors;    // its Image's colour
  std::vector<Track<bool>> actives;    // its own active flag
  std::vector<AnimationEvent> events;
};

struct AnimatorState {
  std::string name;
  std::shared_ptr<const AnimationClip> clip;
  float speed = 1;  // clip seconds per second; 0 holds the pose
};

// Setting the boolean `parameter` to `value` while the state `from` plays (empty: any other
// state than `to`) starts `to` from its beginning.
struct AnimatorTransition {
  std::string from;
  std::string to;
  std::string parameter;
  bool value = true;
};

// Which clock an animator runs on. The interface runs on unscaled time, so a pause panel
// animates while the time scale is 0.
enum class AnimatorClock { kGameTime, kUnscaledTime };

// Plays named states of clips on its object's subtree, in the frame's animation phase (after
// the routines and tweens, before onAfterFrame()). There is one layer, 0.
//
// When its object becomes active the animator starts over: the entry state (if any) from its
// beginning and every parameter at its default.
class Animator : public Component {
 public:
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  std::map<std::string, bool, std::less<>> parameterDefaults;  // the boolean parameters
  std::string entryState;  // played when the object becomes active; empty: none
  AnimatorClock clock = AnimatorClock::kGameTime;

  // Plays state `name` on `layer` from `normalizedTime` (0 is its start, 1 its end). An unknown
  // state or a layer other than 0 writes one error line and changes nothing.
  void Play(std::string_view name, int layer = 0, float normalizedTime = 0);
  // Sets a boolean parameter and follows the transition it triggers from the state playing.
  // An unknown parameter writes one error line.
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  // Speed of state `name` from now on (also while it plays). Unknown: one error line.
  void SetStateSpeed(std::string_view name, float speed);
  float StateSpeed(std::string_view name) const;

  // The state playing ("" when none) and how far into it (0 to 1; a looping state wraps).
  const std::string& currentState() const { return current_; }
  float normalizedTime() const;
  // The clip time of the state playing, in seconds.
  float clipTime() const { return time_; }

  // Advances by `seconds` of this animator's clock: the pose, then the events passed.
  void Advance(float seconds);

 protected:
  void OnAttached() override;
  void OnDetached() override;
  void OnActiveChanged() override;

 private:
  AnimatorState* Find(std::string_view name);
  const AnimatorState* Find(std::string_view name) const;
  void Reset();
  void Enter(const std::string& name, float clip_time);
  void ApplyPose(const AnimationClip& clip, float t);
  void FireEvents(const AnimationClip& clip, float from, float to, bool include_end);
  void Report(const std::string& what) const;

  std::string current_;
  float time_ = 0;
  bool initialized_ = false;  // parameters and entry state taken on since last activated
  bool fresh_ = false;        // entered since the last advance: its start pose and events are due
  std::map<std::string, bool, std::less<>> parameters_;
};

// Runs every active animator once per frame in the animation phase.
class Animation : public Service {
 public:
  Animation() : Service(ServiceOrder::kAnimation) {}
  void OnPhase(FramePhase phase, Engine& engine) override;
  size_t animatorCount() const { return animators_.size(); }

 private:
  friend class Animator;
  std::vector<Animator*> animators_;
};

}  // namespace host
