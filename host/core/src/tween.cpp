/*
 * Moves scene objects along polylines over time and looks up named paths placed in the scene. Path
 * components add themselves to the tweener's list while attached. MoveTo checks its options and
 * queues a move, and OnPhase then advances the queued moves in the animation phase until each
 * reaches its last node. An object has at most one move at a time.
 */
#include "host/tween.h"

#include <algorithm>
#include <stdexcept>

#include "host/engine.h"

namespace host {

namespace {

// The point `distance` along the polyline `points` (clamped to its ends).
Vec3 PointAlong(const std::vector<Vec3>& points, float distance) {
  for (size_t i = 1; i < points.size(); ++i) {
    float segment = Distance(points[i - 1], points[i]);
    if (distance <= segment) {
      // Two equal points make a segment of length 0, which would divide by zero below.
      if (segment <= 0) return points[i];
      return points[i - 1] + (points[i] - points[i - 1]) * (distance / segment);
    }
    distance -= segment;
  }
  return points.back();
}

float LengthOf(const std::vector<Vec3>& points) {
  float length = 0;
  for (size_t i = 1; i < points.size(); ++i) length += Distance(points[i - 1], points[i]);
  return length;
}

template <class T>
const T& Expect(const std::string& key, const TweenValue& value, const char* kind) {
  if (const T* v = std::get_if<T>(&value)) return *v;
  throw std::invalid_argument("tween option '" + key + "' must be " + kind);
}

}  // namespace

void TweenPath::OnAttached() { engine().Get<Tweener>().paths_.push_back(this); }

// The list holds plain pointers, so a path must leave it before it goes away.
void TweenPath::OnDetached() { std::erase(engine().Get<Tweener>().paths_, this); }

// If several paths share a name, the one attached first is found.
const TweenPath* Tweener::FindPath(std::string_view name) const {
  for (const TweenPath* path : paths_)
    if (path->pathName == name) return path;
  return nullptr;
}

const std::vector<Vec3>& Tweener::GetPath(std::string_view name) const {
  if (const TweenPath* path = FindPath(name)) return path->nodes;
  throw std::out_of_range("there is no tween path named '" + std::string(name) + "' in the scene");
}

void Tweener::MoveTo(SceneObject& object, const TweenOptions& options) {
  Move move;
  move.options = options;
  // The path starts where the object is now, so the first segment leads from there to the first
  // given node.
  move.points.push_back(object.position());
  bool has_path = false;
  for (const auto& [key, value] : options) {
    if (key == "path") {
      const auto& nodes = Expect<std::vector<Vec3>>(key, value, "a node list");
      if (nodes.empty()) throw std::invalid_argument("tween option 'path' has no nodes");
      move.points.insert(move.points.end(), nodes.begin(), nodes.end());
      has_path = true;
    } else if (key == "time") {
      move.duration = Expect<float>(key, value, "a number of seconds");
      // Written as a negated comparison so that NaN is rejected too.
      if (!(move.duration >= 0)) throw std::invalid_argument("tween option 'time' is negative");
    } else if (key == "easetype") {
      const auto& ease = Expect<std::string>(key, value, "a word");
      if (ease != "linear") throw std::invalid_argument("unknown tween ease '" + ease + "'");
    } else {
      throw std::invalid_argument("unknown tween option '" + key + "'");
    }
  }
  if (!has_path) throw std::invalid_argument("a tween needs the option 'path'");
  move.target = object;
  move.startFrame = object.engine().time().frameCount;
  // A new move replaces the object's running one. This happens after all options are checked, so a
  // bad option throws and leaves the old move going.
  std::erase_if(moves_, [&](const Move& m) { return m.target.get() == &object; });
  moves_.push_back(std::move(move));
}

const Tweener::Move* Tweener::MoveOf(const SceneObject& object) const {
  for (const Move& m : moves_)
    if (m.target.get() == &object) return &m;
  return nullptr;
}

void Tweener::OnPhase(FramePhase phase, Engine& engine) {
  if (phase != FramePhase::kAnimation || moves_.empty()) return;
  const Time& time = engine.time();
  std::erase_if(moves_, [&](Move& m) {
    SceneObject* object = m.target.get();
    if (object == nullptr || object->destroyed()) return true;
    // An inactive object keeps its move with the elapsed time frozen. A move queued in this frame
    // waits for the next one, so time before its start is not counted.
    if (!object->activeInScene() || m.startFrame >= time.frameCount) return false;
    m.elapsed += time.frameTime;
    // With duration 2 and elapsed 0.5, done is 0.25, a quarter of the path's length. A duration of
    // 0 finishes on the first step.
    float done = m.duration > 0 ? std::min(m.elapsed / m.duration, 1.0f) : 1.0f;
    // Land exactly on the last node rather than wherever float sums end up.
    object->SetPosition(done >= 1 ? m.points.back()
                                  : PointAlong(m.points, done * LengthOf(m.points)));
    return done >= 1;
  });
}

}  // namespace host
