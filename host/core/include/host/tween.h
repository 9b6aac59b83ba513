#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "host/component.h"
#include "host/handle.h"
#include "host/math.h"
#include "host/service.h"

namespace host {

class Engine;
class SceneObject;

// One value of a move's options table: a node list, a word or a number.
using TweenValue = std::variant<std::vector<Vec3>, std::string, float>;
// A move's options as (key, value) pairs, in the order the caller wrote them.
//   "path"     -> the nodes to pass through (world positions), required
//   "time"     -> seconds of game time the whole move takes, default 1
//   "easetype" -> "linear" (constant speed), the default and the only ease there is
using TweenOptions = std::vector<std::pair<std::string, TweenValue>>;

// A named path authored in the scene: a list of nodes in world positions. It can be looked
// up by name (Tweener::GetPath) as long as its object is part of the scene, active or not.
class TweenPath : public Component {
 public:
  std::string pathName;
  std::vector<Vec3> nodes;

 protected:
  void OnAttached() override;
  void OnDetached() override;
};

// Moves scene objects along node lists in game time (scaled; nothing moves while the time
// scale is 0). Runs in the frame's animation phase: after the routines, before onAfterFrame().
//
// A move starts at the object's position when it is asked for and goes through every node in
// order at constant speed, arriving exactly on the last node when its time is up. It takes its
// first step in the frame after the one it was started in. A new move of the same object
// replaces the running one, starting from wherever the object is. A move waits while its
// object is inactive and ends when the object is destroyed.
class Tweener : public Service {
 public:
  Tweener() : Service(ServiceOrder::kTweens) {}
  // A running move, as tools and tests see it.
  struct Move {
    ObjectRef target;
    TweenOptions options;      // as given
    std::vector<Vec3> points;  // the start position, then the nodes
    float duration = 1;        // seconds
    float elapsed = 0;         // seconds done
    long startFrame = 0;       // frame in which it was asked for
  };

  // The nodes of the scene's path named `name` (the first one authored, if several share the
  // name). Throws std::out_of_range when the scene has no such path; a script's hook then
  // ends with one error line naming the path.
  const std::vector<Vec3>& GetPath(std::string_view name) const;
  // The path named `name`, or nullptr.
  const TweenPath* FindPath(std::string_view name) const;

  // Starts moving `object` as `options` say (see TweenOptions). Throws std::invalid_argument
  // for a missing or empty "path", an unknown key or ease, a value of the wrong kind or a
  // negative time; nothing moves then.
  void MoveTo(SceneObject& object, const TweenOptions& options);

  // Running moves, oldest first.
  const std::vector<Move>& moves() const { return moves_; }
  // The running move of `object`, or nullptr.
  const Move* MoveOf(const SceneObject& object) const;

  void OnPhase(FramePhase phase, Engine& engine) override;

 private:
  friend class TweenPath;
  std::vector<TweenPath*> paths_;  // in order of authoring
  std::vector<Move> moves_;
};

}  // namespace host
