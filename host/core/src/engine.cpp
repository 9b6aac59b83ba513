/*
 * Owns the scene's objects, services and routines and drives them frame by frame. A new behaviour
 * gets its create hook once its object is active, then waits for RunStarts before frame hooks
 * reach it. Step runs physics, frame hooks, routines, animation, rendering and sound in a fixed
 * order. Destroy only marks and queues; RemoveNow frees. Call scopes hold back removals and scene
 * loads while hooks run, and Settle carries them out when the outermost scope ends outside a
 * frame, so pointers held by a walk further up the stack stay valid.
 */
#include "host/engine.h"

#include <algorithm>
#include <unordered_set>

namespace host {

Engine::Engine(EngineServices services)
    : preferences_(services.preferences ? std::move(services.preferences)
                                        : std::make_unique<MemoryPreferences>()) {
  if (!services.physics) throw std::invalid_argument("Engine: a physics backend is required");
  physics_ = std::make_unique<PhysicsWorld>(*this, std::move(services.physics));
}

Engine::~Engine() {
  // Tear the scene down while the services still exist.
  in_frame_ = false;
  std::vector<SceneObject*> all;
  for (SceneObject* root : std::vector<SceneObject*>(roots_)) CollectTree(*root, all);
  RemoveNow(std::move(all), {});
  // Frees the coroutine frames that RemoveNow marked dead but did not sweep.
  for (auto& slot : routines_)
    if (slot.coroutine) slot.coroutine.destroy();
}

// Only the outermost scope settles. Inside a frame it leaves that to Step, which calls Settle
// itself at its end.
Engine::CallScope::~CallScope() {
  if (--engine_.call_depth_ > 0 || engine_.in_frame_) return;
  engine_.Settle();
}

void Engine::Settle() {
  if (settling_) return;  // a scene build below ends its own scope: this loop goes on
  settling_ = true;
  // A scene's build may ask for another load; follow such a chain, but not forever.
  constexpr int kMaxChainedLoads = 8;
  // Rounds 0 to 7 may each carry out one load; a ninth request in the chain is dropped with an
  // error. Removal comes first in each round, so whatever the last build destroyed is gone before
  // the next scene is built.
  for (int round = 0;; ++round) {
    RemoveDestroyed();
    if (!pending_load_) break;
    if (round == kMaxChainedLoads) {
      log_.Error("LoadScene: scenes keep loading each other; stopped before scene " +
                 std::to_string(*pending_load_));
      pending_load_.reset();
      break;
    }
    CarryOutLoad();
  }
  settling_ = false;
}

void Engine::RegisterScene(int index, std::string name, SceneBuilder builder) {
  if (index < 0) throw std::invalid_argument("RegisterScene: negative index");
  // Skipped indices stay empty, and HasScene tells them apart: registering only scene 5 makes six
  // entries, five of them empty. Registering an index again replaces its scene.
  if (scenes_.size() <= static_cast<size_t>(index)) scenes_.resize(index + 1);
  scenes_[index] = SceneEntry{std::move(name), std::move(builder)};
}

bool Engine::HasScene(int index) const {
  return index >= 0 && static_cast<size_t>(index) < scenes_.size() && scenes_[index].has_value();
}

const std::string& Engine::activeSceneName() const {
  static const std::string none;
  return HasScene(active_scene_) ? scenes_[active_scene_]->name : none;
}

void Engine::LoadScene(int index) {
  if (!HasScene(index)) {
    log_.Error("LoadScene: there is no scene " + std::to_string(index) + " in the scene list");
    return;
  }
  // Only one load is kept: a later request replaces one still waiting, while a bad index above
  // leaves it alone.
  pending_load_ = index;
  if (!busy()) Settle();
}

void Engine::CarryOutLoad() {
  int index = *pending_load_;
  // Cleared before the builder runs, so that a load it asks for counts as a new request. The
  // services hear of the load when the old objects are gone and the new ones not yet made;
  // `active_scene_` still holds the old index then.
  pending_load_.reset();
  std::vector<SceneObject*> all;
  for (SceneObject* root : std::vector<SceneObject*>(roots_)) CollectTree(*root, all);
  RemoveNow(std::move(all), {});
  RunPhase(FramePhase::kSceneLoad);
  Build(index);
}

void Engine::Build(int index) {
  CallScope scope(*this);
  active_scene_ = index;
  // While `building_` is above zero, create hooks are held back, so that they find the scene
  // complete. A builder that throws a standard exception is logged, and what it had made stays and
  // is woken by FlushCreates.
  ++building_;
  try {
    scenes_[index]->builder(*this);
  } catch (const std::exception& e) {
    log_.Error("scene " + std::to_string(index) + " ('" + scenes_[index]->name +
               "') failed to build: " + e.what());
  }
  --building_;
  FlushCreates();
}

SceneObject& Engine::CreateObject(std::string name, SceneObject* parent) {
  auto object = std::unique_ptr<SceneObject>(new SceneObject(*this, std::move(name)));
  SceneObject& o = *object;
  o.handle_ = objects_.Insert(&o);
  // `owned_` holds the object's lifetime; the parent, child and root links are plain pointers that
  // RemoveNow must unlink before freeing.
  owned_.push_back(std::move(object));
  o.parent_ = parent;
  (parent ? parent->children_ : roots_).push_back(&o);
  o.active_in_scene_ = parent ? parent->active_in_scene_ : true;
  return o;
}

// Copies one object with its components, then its children, and records each original and its copy
// in `map`. References still point at the originals afterwards; PointCopiesAtCopies turns them
// once the whole tree exists.
SceneObject& Engine::CopyTree(const SceneObject& original, SceneObject* parent, CopyMap& map) {
  SceneObject& copy = CreateObject(original.name_, parent);
  map.objects[&original] = &copy;
  copy.tag_ = original.tag_;
  copy.layer_ = original.layer_;
  copy.local_position_ = original.local_position_;
  copy.local_rotation_ = original.local_rotation_;
  copy.local_scale_ = original.local_scale_;
  copy.active_flag_ = original.active_flag_;
  copy.active_in_scene_ = copy.active_flag_ && (parent ? parent->active_in_scene_ : true);
  for (const auto& c : original.components_) {
    if (c->clone_ == nullptr) {
      log_.Error("Copy: component " + c->typeName() + " of '" + original.name_ +
                 "' cannot be copied and was left out");
      continue;
    }
    uint32_t hooks = 0;
    if (auto* b = dynamic_cast<const Behaviour*>(c.get())) hooks = b->hooks_;
    std::vector<detail::RefSlot> refs;
    std::unique_ptr<Component> clone = c->clone_(*c, refs);
    map.components[c.get()] = clone.get();
    copy.AttachComponent(std::move(clone), c->typeName(), hooks, c->clone_, std::move(refs));
  }
  // The copy may be going into the original's own subtree: copy only what was there before.
  const std::vector<SceneObject*> children = original.children_;
  for (const SceneObject* child : children)
    if (map.originals.count(child)) CopyTree(*child, &copy, map);
  return copy;
}

// Each reference field is found by its byte offset in the component. One that leads to something
// inside the copied tree is turned to its copy, and one that leads outside stays. This needs a
// pass of its own because a reference may lead to an object copied later.
void Engine::PointCopiesAtCopies(const CopyMap& map) {
  for (const auto& [original, copy] : map.components) {
    auto* base = reinterpret_cast<char*>(copy);
    for (const detail::RefSlot& slot : copy->ref_fields_) {
      if (slot.object) {
        auto& ref = *reinterpret_cast<ObjectRef*>(base + slot.offset);
        auto it = map.objects.find(ref.get());
        if (it != map.objects.end()) ref = *it->second;
      } else {
        auto& ref = *reinterpret_cast<ComponentRefBase*>(base + slot.offset);
        auto it = map.components.find(ref.Resolve());
        if (it != map.components.end()) ref.Point(it->second);
      }
    }
  }
}

SceneObject& Engine::Copy(const SceneObject& original, SceneObject* parent) {
  CallScope scope(*this);
  // Keeps create hooks from running until the references are turned, or they would see the
  // originals through them.
  ++building_;
  CopyMap map;
  std::vector<SceneObject*> originals;
  CollectTree(const_cast<SceneObject&>(original), originals);
  // Fixes the set of objects to copy beforehand. When an object is copied under itself, its child
  // list already contains the new copy, and without this set the copying would go on into it
  // without end.
  map.originals.insert(originals.begin(), originals.end());
  SceneObject& copy = CopyTree(original, parent, map);
  PointCopiesAtCopies(map);
  --building_;
  FlushCreates();
  return copy;
}

void Engine::CollectTree(SceneObject& root, std::vector<SceneObject*>& out) {
  out.push_back(&root);
  for (SceneObject* child : root.children_) CollectTree(*child, out);
}

void Engine::Destroy(SceneObject& object) {
  if (object.destroyed_) return;
  std::vector<SceneObject*> tree;
  CollectTree(object, tree);
  // The whole tree is marked at once, so later Destroy calls on its parts do nothing. Only the top
  // is queued, since RemoveDestroyed collects the tree again.
  for (SceneObject* o : tree) {
    o->destroyed_ = true;
    for (const auto& c : o->components_) c->destroyed_ = true;
  }
  object.RefreshActive(object.parent_ ? object.parent_->active_in_scene_ : true);
  destroy_objects_.push_back(&object);
  if (!busy()) RemoveDestroyed();
}

void Engine::Destroy(Component& component) {
  if (component.destroyed_) return;
  component.destroyed_ = true;
  if (auto* b = dynamic_cast<Behaviour*>(&component)) {
    // Set directly because set_enabled() ignores a destroyed behaviour, and the mark is already
    // set.
    b->enabled_ = false;
    for (auto& slot : routines_)
      if (slot.owner == b) slot.dead = true;
  }
  destroy_components_.push_back(&component);
  if (!busy()) RemoveDestroyed();
}

// Searches depth first in hierarchy order and returns the first match. Children are pushed in
// reverse so that the first child is popped first. An inactive object hides its whole subtree.
SceneObject* Engine::FindObject(std::string_view name) const {
  std::vector<const SceneObject*> stack(roots_.rbegin(), roots_.rend());
  while (!stack.empty()) {
    const SceneObject* o = stack.back();
    stack.pop_back();
    if (!o->active_in_scene_) continue;
    if (o->name_ == name) return const_cast<SceneObject*>(o);
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
  }
  return nullptr;
}

SceneObject* Engine::FindByPath(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view root_name = path.substr(0, slash);
  // Several roots may share a name, so the search goes on when the rest of the path fails under
  // one: "A/B/C" tries "B/C" under each root named "A". Inactive roots count too, unlike in
  // FindObject.
  for (SceneObject* root : roots_) {
    if (root->name_ != root_name) continue;
    if (slash == std::string_view::npos) return root;
    if (SceneObject* o = root->Find(path.substr(slash + 1))) return o;
  }
  return nullptr;
}

void Engine::Register(SceneObject& object, Component& component, uint32_t hooks) {
  component.handle_ = components_.Insert(&component);
  if (auto* b = dynamic_cast<Behaviour*>(&component)) {
    b->hooks_ = hooks;
    if (hooks & kHookFrame) frame_.push_back(b);
    if (hooks & kHookAfterFrame) after_frame_.push_back(b);
    if (hooks & kHookPhysicsStep) physics_step_.push_back(b);
    if (hooks & kHookAppQuit) quit_listeners_.push_back(b);
    if (hooks & kHookAppPause) pause_listeners_.push_back(b);
    // Queued even with no hooks at all, because this is the way to the start queue, and a
    // behaviour that has not started gets no frame hooks.
    create_pending_.push_back(b);
  }
  component.OnAttached();
  (void)object;
  if (building_ == 0) FlushCreates();
}

void Engine::QueueCreate(Behaviour& b) {
  if (b.created_) return;
  // Marked before the hook runs, so that an activation from inside onCreate() cannot call it
  // twice. The start is queued first as well, so components that the hook adds start after this
  // one.
  b.created_ = true;
  if (!b.start_queued_) {
    b.start_queued_ = true;
    start_pending_.push_back(&b);
  }
  if (b.hooks_ & kHookCreate) RunHook(b, "onCreate", [&] { b.onCreate(); });
}

void Engine::FlushCreates() {
  CallScope scope(*this);  // what the hooks destroy or load waits until the batch is done
  // onCreate() may add components (and so more pending ones): take the list first.
  while (!create_pending_.empty()) {
    std::vector<Behaviour*> batch;
    batch.swap(create_pending_);
    for (Behaviour* b : batch)
      if (!b->destroyed_ && b->object().activeInScene()) QueueCreate(*b);
    // Those on inactive objects wake when their object is first activated.
  }
}

void Engine::ActiveChanged(SceneObject& object, bool now_active) {
  CallScope scope(*this);
  // Walked by index with the size read each time, because a component's reaction may add
  // components and move the list.
  for (size_t i = 0; i < object.components_.size(); ++i) object.components_[i]->OnActiveChanged();
  if (now_active) {
    if (building_ > 0) return;  // woken when the builder or copy is complete
    for (size_t i = 0; i < object.components_.size(); ++i)
      if (auto* b = dynamic_cast<Behaviour*>(object.components_[i].get()))
        if (!b->created_ && !b->destroyed_) QueueCreate(*b);
  } else {
    // Routines end with their object.
    for (auto& slot : routines_)
      if (!slot.dead && slot.owner->object_ == &object) slot.dead = true;
  }
}

void Engine::RunStarts() {
  if (start_pending_.empty()) return;
  std::vector<Behaviour*> waiting;
  for (size_t i = 0; i < start_pending_.size(); ++i) {  // onStart() may queue more
    Behaviour* b = start_pending_[i];
    // A behaviour that is disabled or inactive keeps its place in the queue and is tried again
    // next frame.
    if (!b->isRunning()) {
      waiting.push_back(b);
      continue;
    }
    // Set even without a start hook, since the frame walks skip whatever has not started.
    b->started_ = true;
    if (b->hooks_ & kHookStart) RunHook(*b, "onStart", [&] { b->onStart(); });
  }
  start_pending_.swap(waiting);
}

void Engine::ReportFailure(Component& component, const char* hook, const std::string& what) {
  log_.Error(component.object().path() + "/" + component.typeName() + " (" + hook + "): " + what);
}

size_t Engine::SendToBehaviours(SceneObject& object, uint32_t bit, const char* hook,
                                const std::function<void(Behaviour&)>& invoke) {
  CallScope scope(*this);
  // A hook may add components to the object: index, and only those present now.
  size_t count = object.components_.size();
  size_t called = 0;
  for (size_t i = 0; i < count && i < object.components_.size(); ++i) {
    auto* b = dynamic_cast<Behaviour*>(object.components_[i].get());
    if (b == nullptr || !(b->hooks_ & bit) || !b->started_ || !b->isRunning()) continue;
    ++called;
    RunHook(*b, hook, [&] { invoke(*b); });
  }
  return called;
}

namespace {

// Calls `hook` on every behaviour of `list` that runs and has started. The list may grow during
// the walk; behaviours added meanwhile have not started and are skipped.
template <class F>
void ForEachRunnable(Engine& engine, const std::vector<Behaviour*>& list, const char* name,
                     F&& hook) {
  // Holds removals back until the walk ends, so the first `n` entries stay in place.
  Engine::CallScope scope(engine);
  for (size_t i = 0, n = list.size(); i < n; ++i) {
    Behaviour* b = list[i];
    if (!b->started() || !b->isRunning()) continue;
    engine.RunHook(*b, name, [&] { hook(*b); });
  }
}

}  // namespace

void Engine::Step(float unscaled_seconds) {
  in_frame_ = true;
  Time& t = time_;
  // A capture rate replaces the measured time: at 50, every frame lasts 0.02 seconds however long
  // it really took.
  if (t.captureFrameRate > 0) unscaled_seconds = 1.0f / static_cast<float>(t.captureFrameRate);
  if (unscaled_seconds < 0) unscaled_seconds = 0;
  t.frameCount += 1;
  t.unscaledFrameTime = unscaled_seconds;
  t.frameTime = unscaled_seconds * t.timeScale;
  t.unscaledTime += unscaled_seconds;
  t.time += t.frameTime;

  FlushCreates();
  RunStarts();

  // Physics in fixed steps of scaled time.
  physics_time_debt_ += std::min(t.frameTime, t.maxPhysicsCatchUp);
  if (t.physicsStep > 0) {
    while (physics_time_debt_ >= t.physicsStep) {
      physics_time_debt_ -= t.physicsStep;
      ForEachRunnable(*this, physics_step_, "onPhysicsStep",
                      [](Behaviour& b) { b.onPhysicsStep(); });
      physics_->Step(t.physicsStep);
    }
  }

  RunPhase(FramePhase::kInput);
  ForEachRunnable(*this, frame_, "onFrame", [](Behaviour& b) { b.onFrame(); });
  // This pass also resumes routines that wait for the next frame.
  ResumeRoutines(Routine::WaitKind::kSeconds);
  RunPhase(FramePhase::kAnimation);
  ForEachRunnable(*this, after_frame_, "onAfterFrame", [](Behaviour& b) { b.onAfterFrame(); });
  RunPhase(FramePhase::kRender);
  ResumeRoutines(Routine::WaitKind::kEndOfFrame);
  SweepRoutines();
  RunPhase(FramePhase::kFrameEnd);
  // What the frame sounds like goes out once it is settled: every source set, every one-shot asked.
  audio_.Update(t.unscaledTime);
  RemoveDestroyed();
  // Cleared before Settle, so that a waiting scene load is carried out after the frame has ended.
  in_frame_ = false;
  Settle();
}

void Engine::Quit() {
  if (quit_requested_) return;
  quit_requested_ = true;
  CallScope scope(*this);
  ForEachRunnable(*this, quit_listeners_, "onAppQuit", [](Behaviour& b) { b.onAppQuit(); });
}

void Engine::SetApplicationPaused(bool paused) {
  CallScope scope(*this);
  ForEachRunnable(*this, pause_listeners_, "onAppPause",
                  [paused](Behaviour& b) { b.onAppPause(paused); });
}

void Engine::AddService(std::type_index type, std::unique_ptr<Service> service) {
  auto it = services_.find(type);
  // The old service leaves the order list before the assignment below frees it. Services of equal
  // order keep the order in which they were added.
  if (it != services_.end()) std::erase(service_order_, it->second.get());
  auto place =
      std::upper_bound(service_order_.begin(), service_order_.end(), service->order(),
                       [](ServiceOrder order, const Service* s) { return order < s->order(); });
  service_order_.insert(place, service.get());
  services_[type] = std::move(service);
}

void Engine::RunPhase(FramePhase phase) {
  for (size_t i = 0; i < service_order_.size(); ++i) service_order_[i]->OnPhase(phase, *this);
}

// --- routines -------------------------------------------------------------------------------

void Engine::StartRoutine(Behaviour& owner, Routine routine) {
  // The engine owns the coroutine frame from here on, so a refused start has to destroy it.
  Routine::Handle h = routine.Release();
  if (!h) return;
  CallScope scope(*this);
  if (!owner.object().activeInScene()) {
    log_.Error(owner.object().path() + "/" + owner.typeName() +
               ": a routine cannot start on an inactive object");
    h.destroy();
    return;
  }
  // The routine runs at once up to its first wait, within this call.
  routines_.push_back({&owner, h, Routine::WaitKind::kNone, 0, time_.frameCount, false});
  Resume(routines_.back());
}

void Engine::Resume(RoutineSlot& slot_ref) {
  // Resuming may start routines and reallocate the list: keep the index, not the reference.
  size_t index = static_cast<size_t>(&slot_ref - routines_.data());
  Routine::Handle h = slot_ref.coroutine;
  Behaviour* owner = slot_ref.owner;
  RunHook(*owner, "routine", [&] {
    h.resume();
    // Rethrown inside RunHook, so a failing routine takes the same path as a failing hook.
    if (auto error = h.promise().error) {
      h.promise().error = nullptr;
      std::rethrow_exception(error);
    }
  });
  RoutineSlot& slot = routines_[index];
  if (h.done() || h.promise().error) {
    slot.dead = true;
    return;
  }
  slot.wait = h.promise().wait;
  slot.frame = time_.frameCount;
  // Counted in scaled time: a wait of 2 seconds begun at time 10 is due at 12, and a time scale of
  // zero holds it.
  slot.due = time_.time + h.promise().seconds;
}

void Engine::ResumeRoutines(Routine::WaitKind phase) {
  // Routines started or re-armed during this frame wait at least until the next one, except
  // for the end of the frame, which comes in the frame that asked for it.
  for (size_t i = 0, n = routines_.size(); i < n; ++i) {
    RoutineSlot& slot = routines_[i];
    if (slot.dead) continue;
    bool ready = false;
    if (phase == Routine::WaitKind::kEndOfFrame) {
      ready = slot.wait == Routine::WaitKind::kEndOfFrame;
    } else if (slot.frame < time_.frameCount) {
      ready = slot.wait == Routine::WaitKind::kNextFrame ||
              (slot.wait == Routine::WaitKind::kSeconds && time_.time >= slot.due);
    }
    if (ready) Resume(slot);
  }
}

void Engine::SweepRoutines() {
  // Erasing shifts the slots, so this must not run while Resume relies on an index.
  std::erase_if(routines_, [](RoutineSlot& s) {
    if (!s.dead) return false;
    s.coroutine.destroy();
    return true;
  });
}

// --- removal --------------------------------------------------------------------------------

void Engine::RemoveDestroyed() {
  if (destroy_objects_.empty() && destroy_components_.empty()) return;
  std::vector<SceneObject*> objects;
  // Trees are collected now rather than at Destroy, so children added since go too. Both queues
  // are emptied before RemoveNow, so anything OnDetached() destroys does not land in a list being
  // walked.
  for (SceneObject* o : destroy_objects_) CollectTree(*o, objects);
  destroy_objects_.clear();
  std::vector<Component*> components;
  components.swap(destroy_components_);
  RemoveNow(std::move(objects), std::move(components));
}

void Engine::RemoveNow(std::vector<SceneObject*> objects, std::vector<Component*> components) {
  // Sets drop duplicates: a child destroyed before its parent arrives twice, yet its components
  // must be detached once.
  std::unordered_set<SceneObject*> dead_objects(objects.begin(), objects.end());
  for (SceneObject* o : objects)
    for (const auto& c : o->components_) components.push_back(c.get());
  std::unordered_set<Component*> dead(components.begin(), components.end());
  if (dead.empty() && dead_objects.empty()) return;

  // Comes first, while objects, links and handles are still intact. The set has no fixed order, so
  // no component may count on another being detached before it.
  for (Component* c : dead) c->OnDetached();
  auto gone = [&](Behaviour* b) { return dead.count(b) > 0; };
  for (auto* list : {&frame_, &after_frame_, &physics_step_, &quit_listeners_, &pause_listeners_,
                     &create_pending_, &start_pending_})
    std::erase_if(*list, gone);
  for (auto& slot : routines_)
    if (dead.count(slot.owner)) slot.dead = true;
  // Slots that stay for a later sweep are marked dead, and the walks test that mark before
  // touching the owner, which is freed below.
  if (!busy()) SweepRoutines();
  for (Component* c : dead) components_.Remove(c->handle_);

  // Components removed on their own (their object lives on).
  for (Component* c : components) {
    SceneObject& o = c->object();
    if (dead_objects.count(&o)) continue;
    std::erase_if(o.components_, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
  }
  // Whole objects: unlink from the surviving hierarchy, then free.
  for (SceneObject* o : objects) {
    // Only the tops of removed trees are unlinked; anything below them goes with its parent.
    if (o->parent_ == nullptr || !dead_objects.count(o->parent_)) o->DetachFromParent();
    objects_.Remove(o->handle_);
  }
  std::erase_if(owned_, [&](const std::unique_ptr<SceneObject>& p) {
    return dead_objects.count(p.get()) > 0;
  });
}

}  // namespace host
