#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "host/audio.h"
#include "host/component.h"
#include "host/handle.h"
#include "host/log.h"
#include "host/physics.h"
#include "host/preferences.h"
#include "host/routine.h"
#include "host/scene_object.h"
#include "host/service.h"
#include "host/time.h"

namespace host {

// The backends the host runs on. Whatever is left empty gets the headless default
// (in-memory preferences; a physics backend must be given).
struct EngineServices {
  std::unique_ptr<PreferenceStore> preferences;
  std::unique_ptr<PhysicsBackend> physics;
};

// Builds the objects of one scene.
using SceneBuilder = std::function<void(Engine&)>;

// The game host: the current scene's objects, the frame loop, the scene list and the services.
//
// A frame (Step), in this order: frame count + 1; pending onStart()s; physics steps (each:
// onPhysicsStep(), simulate, deliver contacts); input and pointer events; onFrame(); routines
// waiting for the next frame or for seconds; tweens and animations; onAfterFrame(); render;
// routines waiting for the end of the frame; destroyed objects removed; a requested scene
// load carried out.
//
// Inside a hook: an object activated or deactivated changes at once; a component added gets
// onCreate() at once (or when its object is first active) and onStart() in the next frame's start
// phase; destroyed objects stay until the end of the frame.
class Engine {
 public:
  explicit Engine(EngineServices services);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  Log& log() { return log_; }
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  PreferenceStore& preferences() { return *preferences_; }
  // Replaces the preference store (a persistent one needs the engine's log to report on).
  void SetPreferences(std::unique_ptr<PreferenceStore> store) { preferences_ = std::move(store); }
  PhysicsWorld& physics() { return *physics_; }
  AudioSystem& audio() { return audio_; }

  // The service of type S, created with S(Engine&) or S() on first use unless one was
  // installed before. Services live as long as the engine, across scene loads.
  template <class S>
  S& Get();
  // Installs `service` as the one of type S (a backend's, or a test's), replacing any other.
  template <class S>
  S& Install(std::unique_ptr<S> service);

  // Scene list. Scene `index` is built by `builder`.
  void RegisterScene(int index, std::string name, SceneBuilder builder);
  bool HasScene(int index) const;
  // Loads scene `index` at the end of the current frame, or at once between frames: every
  // object of the current scene is destroyed, then the builder creates the new ones. Static
  // fields keep their values. An unknown index writes an error line and loads nothing.
  void LoadScene(int index);
  // Index of the scene running now, -1 before the first load.
  int activeSceneIndex() const { return active_scene_; }
  const std::string& activeSceneName() const;

  // Objects.
  SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
  // A copy of `original` with its children and components, attached to `parent` (or a root).
  // Reference fields that pointed inside the original's subtree point at the matching copies;
  // references to objects outside it stay. Its behaviours get onCreate() when the copy is done.
  SceneObject& Copy(const SceneObject& original, SceneObject* parent = nullptr);
  // Removes the object with its children at the end of the frame; from now on it is inactive.
  void Destroy(SceneObject& object);
  // Removes one component at the end of the frame; a behaviour gets no further calls.
  void Destroy(Component& component);
  const std::vector<SceneObject*>& rootObjects() const { return roots_; }
  // The first active object named `name` in hierarchy order, or nullptr.
  SceneObject* FindObject(std::string_view name) const;
  // The object at `path`: a root object's name, then child names ("Canvas/MissionScreen"),
  // active or not; nullptr when there is none.
  SceneObject* FindByPath(std::string_view path) const;
  // The first component of type T on an active object, in hierarchy order.
  template <class T>
  T* FindFirst() const;
  const ObjectTable& objectTable() const { return objects_; }
  const ComponentTable& componentTable() const { return components_; }

  // The frame loop. Runs one frame of `unscaled_seconds` real time (ignored while a capture
  // frame rate is set). Typical: 1 / 60.
  void Step(float unscaled_seconds);
  // Asks the application to end; every behaviour gets onAppQuit() once.
  void Quit();
  bool quitRequested() const { return quit_requested_; }
  // The application went to the background or came back.
  void SetApplicationPaused(bool paused);

  // Runs `call` as the hook `hook` of `component`: a missing reference or another failure
  // ends the hook with one error line naming the object, the component and the field.
  template <class F>
  void RunHook(Component& component, const char* hook, F&& call);

  // Marks a call into the scene from outside the frame loop (a button clicked by a tool or a
  // test): scene loads and removals asked for during it wait until the outermost such call
  // returns, so nothing is freed under the caller's feet.
  class CallScope {
   public:
    explicit CallScope(Engine& engine) : engine_(engine) { ++engine_.call_depth_; }
    ~CallScope();
    CallScope(const CallScope&) = delete;
    CallScope& operator=(const CallScope&) = delete;

   private:
    Engine& engine_;
  };
  // The component whose hook runs now (the innermost one), or nullptr between hooks.
  const Component* runningComponent() const { return running_; }
  // Calls `invoke` on every active, enabled behaviour of `object` that has the hook `bit`;
  // returns how many it called.
  size_t SendToBehaviours(SceneObject& object, uint32_t bit, const char* hook,
                          const std::function<void(Behaviour&)>& invoke);

 private:
  friend class SceneObject;
  friend class Behaviour;
  struct RoutineSlot {
    Behaviour* owner;
    Routine::Handle coroutine;
    Routine::WaitKind wait;
    double due;
    long frame;  // frame in which it began its current wait
    bool dead;
  };
  struct SceneEntry {
    std::string name;
    SceneBuilder builder;
  };

  void Register(SceneObject& object, Component& component, uint32_t hooks);
  void QueueCreate(Behaviour& b);
  void FlushCreates();
  void RunStarts();
  void ActiveChanged(SceneObject& object, bool now_active);
  void StartRoutine(Behaviour& owner, Routine routine);
  void Resume(RoutineSlot& slot);
  void ResumeRoutines(Routine::WaitKind kind);
  void SweepRoutines();
  void RemoveDestroyed();
  void RemoveNow(std::vector<SceneObject*> objects, std::vector<Component*> components);
  void CarryOutLoad();
  // The one point where structural changes take effect: destroyed objects and components are
  // freed and a requested scene load is carried out, once nothing runs in the scene.
  void Settle();
  void Build(int index);
  void ReportFailure(Component& component, const char* hook, const std::string& what);
  // What a copy made of each original object and component.
  struct CopyMap {
    std::unordered_set<const SceneObject*> originals;  // the subtree as it was before copying
    std::unordered_map<const SceneObject*, SceneObject*> objects;
    std::unordered_map<const Component*, Component*> components;
  };
  SceneObject& CopyTree(const SceneObject& original, SceneObject* parent, CopyMap& map);
  // References inside the copied subtree that pointed into the original now point at the copies.
  static void PointCopiesAtCopies(const CopyMap& map);
  static void CollectTree(SceneObject& root, std::vector<SceneObject*>& out);

  void AddService(std::type_index type, std::unique_ptr<Service> service);
  void RunPhase(FramePhase phase);

  Log log_;
  Time time_;
  std::unordered_map<std::type_index, std::unique_ptr<Service>> services_;
  std::vector<Service*> service_order_;  // by ServiceOrder: the order of their phases
  std::unique_ptr<PreferenceStore> preferences_;
  std::unique_ptr<PhysicsWorld> physics_;
  AudioSystem audio_;

  ObjectTable objects_;
  ComponentTable components_;
  std::vector<std::unique_ptr<SceneObject>> owned_;  // every live object
  std::vector<SceneObject*> roots_;
  std::vector<Behaviour*> frame_, after_frame_, physics_step_, quit_listeners_, pause_listeners_;
  std::vector<Behaviour*> create_pending_, start_pending_;
  std::vector<RoutineSlot> routines_;
  std::vector<SceneObject*> destroy_objects_;
  std::vector<Component*> destroy_components_;
  std::vector<std::optional<SceneEntry>> scenes_;
  std::optional<int> pending_load_;
  int active_scene_ = -1;
  int building_ = 0;  // > 0 while a builder or a copy runs: onCreate() waits for the end
  bool in_frame_ = false;
  int call_depth_ = 0;  // > 0 inside a hook or a CallScope
  // Structural changes wait while a frame or a call into the scene runs.
  bool busy() const { return in_frame_ || call_depth_ > 0; }
  bool settling_ = false;
  const Component* running_ = nullptr;
  bool quit_requested_ = false;
  double physics_time_debt_ = 0;
};

template <class T>
T* Engine::FindFirst() const {
  for (SceneObject* root : roots_)
    if (T* t = root->FindInSubtree<T>()) return t;
  return nullptr;
}

template <class S>
S& Engine::Get() {
  auto it = services_.find(typeid(S));
  if (it != services_.end()) return static_cast<S&>(*it->second);
  std::unique_ptr<S> service;
  if constexpr (std::is_constructible_v<S, Engine&>)
    service = std::make_unique<S>(*this);
  else
    service = std::make_unique<S>();
  S& ref = *service;
  AddService(typeid(S), std::move(service));
  return ref;
}

template <class S>
S& Engine::Install(std::unique_ptr<S> service) {
  S& ref = *service;
  AddService(typeid(S), std::move(service));
  return ref;
}

template <class F>
void Engine::RunHook(Component& component, const char* hook, F&& call) {
  CallScope scope(*this);
  struct Running {
    Engine& engine;
    const Component* before;
    ~Running() { engine.running_ = before; }
  } running{*this, running_};
  running_ = &component;
  try {
    call();
  } catch (const MissingReference& e) {
    ReportFailure(component, hook,
                  std::string("field '") + e.field() +
                      (e.was_set() ? "' points at an object that no longer exists"
                                   : "' is empty; assign it in the scene"));
  } catch (const std::exception& e) {
    ReportFailure(component, hook, e.what());
  }
}

}  // namespace host
