/*
 * Plays keyframed clips on object trees and fires their timed events. In the animation phase the
 * service walks the animators that registered on attaching and gives each active one its frame
 * time. The animator moves its clip time on, writes the sampled pose to the objects its tracks
 * name, then invokes the operations of the events that the step passed. Play, SetBool and Reset
 * switch states through Enter, and the next advance picks the new state up. An animator sets
 * itself up from its defaults on first use and again when its object becomes active.
 */
#include "host/animation.h"

#include <algorithm>
#include <cmath>

#include "host/engine.h"
#include "host/operations.h"

namespace host {

namespace {

Vec3 Mix(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
float Mix(float a, float b, float t) { return a + (b - a) * t; }
using host::Mix;  // colours

// Needs at least one key, sorted by time; callers skip empty tracks. Times outside the keys hold
// the first or last value. Between keys the value is linear: with 10 at time 0 and 20 at time 2,
// time 0.5 gives f = 0.25 and so 12.5. Past the first key, two keys at one time make a jump, and
// the later one holds from that time on.
template <class V>
V Sample(const std::vector<std::pair<float, V>>& keys, float t) {
  if (t <= keys.front().first) return keys.front().second;
  for (size_t i = 1; i < keys.size(); ++i) {
    if (t < keys[i].first) {
      float span = keys[i].first - keys[i - 1].first;
      float f = span > 0 ? (t - keys[i - 1].first) / span : 1.0f;
      return Mix(keys[i - 1].second, keys[i].second, f);
    }
  }
  return keys.back().second;
}

// Flags are not blended: the last key already reached decides, and before the first key its value
// holds. `keys` must not be empty.
bool Step(const std::vector<std::pair<float, bool>>& keys, float t) {
  bool value = keys.front().second;
  for (const auto& [time, v] : keys)
    if (time <= t) value = v;
  return value;
}

SceneObject* Target(SceneObject& root, const std::string& path) {
  return path.empty() ? &root : root.Find(path);
}

}  // namespace

void Animator::OnAttached() { engine().Get<Animation>().animators_.push_back(this); }

void Animator::OnDetached() { std::erase(engine().Get<Animation>().animators_, this); }

void Animator::OnActiveChanged() {
  if (object().activeInScene()) Reset();
}

// Runs lazily from Play, SetBool and Advance as well, so these work before the object's first
// activation. Parameter values and the current state from before are lost.
void Animator::Reset() {
  initialized_ = true;
  parameters_.clear();
  for (const auto& [name, value] : parameterDefaults) parameters_[name] = value;
  current_.clear();
  time_ = 0;
  fresh_ = false;
  if (!entryState.empty()) Enter(entryState, 0);
}

AnimatorState* Animator::Find(std::string_view name) {
  for (AnimatorState& s : states)
    if (s.name == name) return &s;
  return nullptr;
}

const AnimatorState* Animator::Find(std::string_view name) const {
  for (const AnimatorState& s : states)
    if (s.name == name) return &s;
  return nullptr;
}

void Animator::Report(const std::string& what) const {
  engine().log().Error(object().name() + "/Animator: " + what);
}

// `fresh_` marks a state that has not been advanced yet. It lets events at the starting time fire
// even on a step of zero, and it shows FireEvents that the same state was entered again, which the
// name alone would not.
void Animator::Enter(const std::string& name, float clip_time) {
  current_ = name;
  time_ = clip_time;
  fresh_ = true;
}

void Animator::Play(std::string_view name, int layer, float normalizedTime) {
  if (!initialized_) Reset();
  if (layer != 0) {
    Report("there is no layer " + std::to_string(layer) + "; only layer 0");
    return;
  }
  const AnimatorState* state = Find(name);
  if (state == nullptr || state->clip == nullptr) {
    Report("there is no state named '" + std::string(name) + "'");
    return;
  }
  // The start is a fraction of the clip: 0.25 of a 2 second clip starts at 0.5 seconds.
  Enter(state->name, std::clamp(normalizedTime, 0.0f, 1.0f) * state->clip->length);
}

void Animator::SetBool(std::string_view name, bool value) {
  if (!initialized_) Reset();
  if (parameterDefaults.find(name) == parameterDefaults.end()) {
    Report("there is no parameter named '" + std::string(name) + "'");
    return;
  }
  parameters_[std::string(name)] = value;
  // Transitions are tried on every call, even when the value did not change, and the first that
  // fits in list order wins. An empty `from` fits any state except the target, so setting the same
  // value again does not restart the state it led to.
  for (const AnimatorTransition& t : transitions) {
    if (t.parameter != name || t.value != value) continue;
    bool from_here = t.from.empty() ? current_ != t.to : current_ == t.from;
    if (from_here && Find(t.to) != nullptr) {
      Enter(t.to, 0);
      return;
    }
  }
}

bool Animator::GetBool(std::string_view name) const {
  auto it = parameters_.find(name);
  if (it != parameters_.end()) return it->second;
  auto d = parameterDefaults.find(name);
  return d != parameterDefaults.end() && d->second;
}

void Animator::SetStateSpeed(std::string_view name, float speed) {
  AnimatorState* state = Find(name);
  if (state == nullptr) {
    Report("there is no state named '" + std::string(name) + "'");
    return;
  }
  state->speed = speed;
}

float Animator::StateSpeed(std::string_view name) const {
  const AnimatorState* state = Find(name);
  return state ? state->speed : 0.0f;
}

float Animator::normalizedTime() const {
  const AnimatorState* state = Find(current_);
  if (state == nullptr || state->clip == nullptr || state->clip->length <= 0) return 0;
  return time_ / state->clip->length;
}

void Animator::ApplyPose(const AnimationClip& clip, float t) {
  SceneObject& root = object();
  for (const auto& track : clip.positions)
    if (SceneObject* o = Target(root, track.path); o && !track.keys.empty())
      o->SetLocalPosition(Sample(track.keys, t));
  for (const auto& track : clip.colors)
    if (SceneObject* o = Target(root, track.path); o && !track.keys.empty())
      if (auto* image = o->Get<Image>()) image->colour = Sample(track.keys, t);
  // Runs after the colour tracks because those write alpha too: an alpha track on the same image
  // has the last word. An interface group on the object takes the alpha instead of its image.
  for (const auto& track : clip.alphas) {
    SceneObject* o = Target(root, track.path);
    if (o == nullptr || track.keys.empty()) continue;
    float a = Sample(track.keys, t);
    if (auto* group = o->Get<InterfaceGroup>())
      group->alpha = a;
    else if (auto* image = o->Get<Image>())
      image->colour.a = a;
  }
  for (const auto& track : clip.actives)
    if (SceneObject* o = Target(root, track.path); o && !track.keys.empty())
      o->SetActiveFlag(Step(track.keys, t));
}

void Animator::FireEvents(const AnimationClip& clip, float from, float to, bool include_end) {
  const std::string state = current_;
  for (const AnimationEvent& e : clip.events) {
    // The range leaves its end out, so that an event on the border of two steps fires once: with
    // steps 0 to 0.5 and 0.5 to 1, an event at 0.5 belongs to the second. `include_end` closes the
    // range for a clip that stops there.
    bool passed = e.time >= from && (e.time < to || (include_end && e.time <= to));
    if (!passed) continue;
    bool reached = false;
    // Only the behaviours present now; an operation may add more.
    std::vector<Behaviour*> behaviours;
    for (const auto& c : object().components())
      if (auto* b = dynamic_cast<Behaviour*>(c.get())) behaviours.push_back(b);
    Handle self = handle();
    for (Behaviour* b : behaviours) {
      const OperationTable* table = b->operations();
      if (table == nullptr || !table->Has(e.operation) || !b->enabled()) continue;
      reached = true;
      engine().RunHook(*b, ("animation event " + e.operation).c_str(),
                       [&] { table->Invoke(*b, e.operation); });
      if (engine().componentTable().Get(self) != this) return;
    }
    if (!reached)
      Report("the event '" + e.operation + "' of state '" + state +
             "' reaches no behaviour with that operation");
    // An operation that hid the object or played another state ends this state's events.
    if (!object().activeInScene() || current_ != state || fresh_) return;
  }
}

void Animator::Advance(float seconds) {
  if (!initialized_) Reset();
  const AnimatorState* state = Find(current_);
  if (state == nullptr || state->clip == nullptr) return;
  const AnimationClip& clip = *state->clip;
  float from = time_;
  bool fresh = fresh_;
  // Cleared before any event fires, so finding it set afterwards means an operation entered a
  // state during this step.
  fresh_ = false;
  float step = std::max(state->speed, 0.0f) * std::max(seconds, 0.0f);
  float to = from + step;
  if (clip.loop && clip.length > 0) {
    if (to < clip.length) {
      time_ = to;
      ApplyPose(clip, time_);
      if (step > 0 || fresh) FireEvents(clip, from, to, false);
      return;
    }
    // The step passed the end at least once. With length 1, `from` 0.75 and `to` 3.25, the new
    // time is 0.25 and the events fire over 0.75 to 1, then over two whole loops, then over 0 to
    // 0.25.
    time_ = std::fmod(to, clip.length);
    ApplyPose(clip, time_);
    FireEvents(clip, from, clip.length, false);
    if (current_ != state->name || fresh_ || !object().activeInScene()) return;
    // Whole loops inside one step (a long frame) fire once each, at most a few.
    int loops = std::min(static_cast<int>(to / clip.length) - 1, 4);
    for (int i = 0; i < loops; ++i) FireEvents(clip, 0, clip.length, false);
    FireEvents(clip, 0, time_, false);
    return;
  }
  // A finished clip keeps applying its last pose but must not fire its end events each frame. A
  // state freshly entered at its end still fires them once.
  bool was_at_end = from >= clip.length && !fresh;
  time_ = std::min(to, clip.length);
  ApplyPose(clip, time_);
  if (was_at_end) return;
  if (step > 0 || fresh) FireEvents(clip, from, time_, time_ >= clip.length);
}

void Animation::OnPhase(FramePhase phase, Engine& engine) {
  if (phase != FramePhase::kAnimation) return;
  const Time& time = engine.time();
  // Event operations may attach or remove animators and so change `animators_` during the walk.
  // Handles are taken first and looked up again one by one; animators added meanwhile wait for the
  // next frame.
  std::vector<Handle> handles;
  handles.reserve(animators_.size());
  for (Animator* a : animators_) handles.push_back(a->handle());
  for (Handle h : handles) {
    auto* a = dynamic_cast<Animator*>(engine.componentTable().Get(h));
    if (a == nullptr || !a->object().activeInScene()) continue;
    a->Advance(a->clock == AnimatorClock::kUnscaledTime ? time.unscaledFrameTime : time.frameTime);
  }
}

}  // namespace host
