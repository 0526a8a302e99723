/*
 * Drives components through their life cycle by comparing their flags with the state they should
 * be in and calling hooks when the two differ. Attach or an activation leads to Awaken, then
 * Refresh, which queues Start for RunStart; the update loops visit only started components.
 * Destroy marks and queues at once, while FlushDestroyed later runs the last hooks and frees
 * memory. The plain pointers in the lists stay valid between flushes, so a flush must not run
 * inside a hook.
 */
#include "engine/World.h"

#include <algorithm>

#include "engine/Component.h"
#include "engine/HandleTable.h"
#include "engine/InvokeScheduler.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/TaskScheduler.h"

namespace engine {
namespace {

// Hooks that make more work for the same phase (a Start that adds components, an OnDestroy
// that destroys more) are followed a bounded number of rounds; the rest waits a frame.
constexpr int kMaxRounds = 64;

const char* HookName(Hook hook) {
  switch (hook) {
    case Hook::Awake:
      return "Awake";
    case Hook::OnEnable:
      return "OnEnable";
    case Hook::Start:
      return "Start";
    case Hook::Update:
      return "Update";
    case Hook::LateUpdate:
      return "LateUpdate";
    case Hook::OnDisable:
      return "OnDisable";
    case Hook::OnDestroy:
      return "OnDestroy";
    case Hook::OnApplicationPause:
      return "OnApplicationPause";
    case Hook::OnApplicationQuit:
      return "OnApplicationQuit";
  }
  return "?";
}

}  // namespace

World::World(TaskScheduler& tasks, InvokeScheduler& invokes) : tasks_(tasks), invokes_(invokes) {}

World::~World() {
  // This still runs hooks and uses both schedulers, so they must outlive the world.
  DestroyAll();
}

Object* World::CreateObject(std::string name, Object* parent) {
  auto* object = new Object(std::move(name));
  object->handle_ = HandleTable::Instance().Acquire(object);
  if (parent && parent->dead_) parent = nullptr;
  object->parent_ = parent;
  if (parent) {
    parent->children_.push_back(object);
  } else {
    roots_.push_back(object);
  }
  object->activeInHierarchy_ = !parent || parent->activeInHierarchy_;
  return object;
}

// The object owns the component; components_ holds a plain pointer for the phase loops. On an
// inactive object the component stays without Awake until PropagateActive switches the object on.
void World::Attach(Object& object, std::unique_ptr<Component> owned) {
  Component& c = *owned;
  c.object_ = &object;
  c.handle_ = HandleTable::Instance().Acquire(static_cast<Component*>(&c));
  object.components_.push_back(std::move(owned));
  components_.push_back(&c);
  if (object.dead_) {
    MarkDead(c);
    return;
  }
  if (batchDepth_ > 0) {
    batchPending_.push_back(&c);
  } else if (object.activeInHierarchy_) {
    Awaken(c);
  }
}

void World::EndBatch() {
  // With two nested batches the first call only lowers the depth from 2 to 1; the second reaches 0
  // and wakes the components. An unmatched call does nothing.
  if (batchDepth_ == 0 || --batchDepth_ > 0) return;
  std::vector<Component*> pending;
  pending.swap(batchPending_);
  for (Component* c : pending) {
    if (!c->dead_ && !c->awoken_ && c->object_->activeInHierarchy_) Awaken(*c);
  }
}

void World::Call(Component& c, Hook hook, bool flag) {
  // Hooks nest, as when an Awake adds a component, so the outer one is saved and restored, also
  // after an exception, which is logged and goes no further.
  Component* outer = current_;
  current_ = &c;
  try {
    switch (hook) {
      case Hook::Awake:
        c.Awake();
        break;
      case Hook::OnEnable:
        c.OnEnable();
        break;
      case Hook::Start:
        c.Start();
        break;
      case Hook::Update:
        c.Update();
        break;
      case Hook::LateUpdate:
        c.LateUpdate();
        break;
      case Hook::OnDisable:
        c.OnDisable();
        break;
      case Hook::OnDestroy:
        c.OnDestroy();
        break;
      case Hook::OnApplicationPause:
        c.OnApplicationPause(flag);
        break;
      case Hook::OnApplicationQuit:
        c.OnApplicationQuit();
        break;
    }
  } catch (...) {
    LogException(std::current_exception(),
                 c.TypeName() + "." + HookName(hook) + " (" + c.object_->path() + ")");
  }
  current_ = outer;
}

void World::Awaken(Component& c) {
  // Set before the hook, so an Awake that toggles its object cannot be woken a second time.
  c.awoken_ = true;
  Call(c, Hook::Awake);
  Refresh(c);
}

// Calls a hook only when the wanted state differs from live_, which flips first so that a nested
// call sees the new state. A dead component gets its OnDisable from Finalize instead.
void World::Refresh(Component& c) {
  const bool wanted = !c.dead_ && c.enabled_ && c.awoken_ && c.object_->activeInHierarchy_;
  if (wanted && !c.live_) {
    c.live_ = true;
    Call(c, Hook::OnEnable);
    // OnEnable may have switched the component off again, and startQueued_ keeps off-and-on
    // toggling from queueing it twice.
    if (c.live_ && !c.started_ && !c.startQueued_) {
      c.startQueued_ = true;
      pendingStart_.push_back(&c);
    }
  } else if (!wanted && c.live_ && !c.dead_) {
    c.live_ = false;
    Call(c, Hook::OnDisable);
  }
}

void World::SetEnabled(Component& c, bool enabled) {
  if (c.enabled_ == enabled) return;
  c.enabled_ = enabled;
  if (c.awoken_) Refresh(c);
}

void World::SetActive(Object& object, bool active) {
  if (object.activeSelf_ == active || object.dead_) return;
  object.activeSelf_ = active;
  PropagateActive(object);
}

void World::PropagateActive(Object& object) {
  if (object.dead_) return;
  const bool now = object.activeSelf_ && (!object.parent_ || object.parent_->activeInHierarchy_);
  // An unchanged result ends the walk: switching an object under an inactive parent alters only
  // activeSelf_, and nothing below it.
  if (now == object.activeInHierarchy_) return;
  object.activeInHierarchy_ = now;
  // Hooks may add components or re-shape the tree: walk what was there when we came.
  const std::size_t count = object.components_.size();
  for (std::size_t i = 0; i < count && i < object.components_.size(); ++i) {
    Component& c = *object.components_[i];
    if (c.dead_) continue;
    if (now) {
      if (!c.awoken_) {
        if (batchDepth_ == 0) {
          Awaken(c);
        } else {
          batchPending_.push_back(&c);
        }
      } else {
        Refresh(c);
      }
    } else {
      Refresh(c);
      // Deactivating an object also ends its components' tasks and delayed calls;
      // SetEnabled(false) runs OnDisable without doing so.
      StopOwned(c);
    }
  }
  const std::vector<Object*> children = object.children_;
  for (Object* child : children) {
    if (child->parent_ == &object) PropagateActive(*child);
  }
}

void World::StopOwned(Component& c) {
  if (!c.tasks_.empty()) tasks_.StopOwnedBy(c);
  if (c.invokeCount_ > 0) invokes_.Cancel(c);
}

void World::DetachFromParent(Object& object) {
  auto& list = object.parent_ ? object.parent_->children_ : roots_;
  list.erase(std::remove(list.begin(), list.end(), &object), list.end());
  object.parent_ = nullptr;
}

void World::MoveInHierarchy(Object& object, Object* parent) {
  if (object.dead_ || parent == object.parent_) return;
  // Moving under itself or a descendant would make a cycle and cut the branch off from the roots.
  if (parent && (parent->dead_ || parent == &object || parent->IsChildOf(&object))) return;
  DetachFromParent(object);
  object.parent_ = parent;
  (parent ? parent->children_ : roots_).push_back(&object);
  PropagateActive(object);
}

void World::MarkDead(Component& c) {
  if (c.dead_) return;
  c.dead_ = true;
  anyDead_ = true;
  HandleTable::Instance().Invalidate(c.handle_);
  StopOwned(c);
}

void World::MarkDead(Object& object) {
  object.dead_ = true;
  anyDead_ = true;
  HandleTable::Instance().Invalidate(object.handle_);
  for (auto& c : object.components_) MarkDead(*c);
  for (Object* child : object.children_) MarkDead(*child);
}

// Handles die at once, but hooks and freeing wait for FlushDestroyed. Only the top object is
// queued; its subtree stays attached for FinalizeTree.
void World::Destroy(Object& object) {
  if (object.dead_) return;
  MarkDead(object);
  DetachFromParent(object);
  dyingObjects_.push_back(&object);
}

void World::Destroy(Component& c) {
  if (c.dead_) return;
  MarkDead(c);
  dyingComponents_.push_back(&c);
}

// Clearing each flag before its hook makes a repeat harmless, as happens when a component and then
// its object are destroyed before one flush. A component that never awoke gets no hooks.
void World::Finalize(Component& c) {
  if (c.live_) {
    c.live_ = false;
    Call(c, Hook::OnDisable);
  }
  if (c.awoken_) {
    c.awoken_ = false;
    Call(c, Hook::OnDestroy);
  }
}

void World::FinalizeTree(Object& object) {
  for (std::size_t i = 0; i < object.components_.size(); ++i) Finalize(*object.components_[i]);
  for (std::size_t i = 0; i < object.children_.size(); ++i) FinalizeTree(*object.children_[i]);
}

void World::CompactLists() {
  auto dead = [](Component* c) { return c->dead_; };
  std::erase_if(components_, dead);
  std::erase_if(pendingStart_, dead);
  std::erase_if(batchPending_, dead);
}

void World::FlushDestroyed() {
  for (int round = 0; round < kMaxRounds; ++round) {
    if (dyingObjects_.empty() && dyingComponents_.empty()) break;
    // Hooks run first, while everything is still in memory; freeing comes after.
    std::vector<Component*> comps;
    // Swapped out so that anything a hook destroys lands in the emptied lists and is handled next
    // round.
    comps.swap(dyingComponents_);
    std::vector<Object*> objects;
    objects.swap(dyingObjects_);
    for (Component* c : comps) Finalize(*c);
    for (Object* o : objects) FinalizeTree(*o);
    // Stopped tasks' frames go before their owners: a local in a coroutine may still point
    // at its component while it is destroyed.
    tasks_.Reap();
    CompactLists();
    for (Component* c : comps) {
      // Reads c->object_, so this has to come before the objects are deleted.
      auto& list = c->object_->components_;
      std::erase_if(list, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    }
    for (Object* o : objects) delete o;
  }
  if (anyDead_ && dyingObjects_.empty() && dyingComponents_.empty()) {
    CompactLists();
    anyDead_ = false;
  }
  tasks_.Reap();
}

void World::DestroyAllExceptKept() {
  const std::vector<Object*> roots = roots_;
  for (Object* root : roots) {
    if (!root->kept_) Destroy(*root);
  }
  FlushDestroyed();
}

void World::DestroyAll() {
  for (int round = 0; round < kMaxRounds && !roots_.empty(); ++round) {
    const std::vector<Object*> roots = roots_;
    for (Object* root : roots) Destroy(*root);
    FlushDestroyed();
  }
  tasks_.StopAll();
}

// Components enabled by a Start go into the emptied queue and start in the next round of the same
// call. If each Start adds one component, the 65th waits for the next call.
void World::RunStart() {
  for (int round = 0; round < kMaxRounds && !pendingStart_.empty(); ++round) {
    std::vector<Component*> batch;
    batch.swap(pendingStart_);
    for (Component* c : batch) {
      // Cleared even when skipped, so a component that is off now can queue again when it is next
      // enabled.
      c->startQueued_ = false;
      if (c->dead_ || c->started_ || !c->live_) continue;
      c->started_ = true;
      Call(*c, Hook::Start);
    }
  }
}

void World::RunUpdate() {
  // Hooks may append to components_, so the loop uses an index and stops at the old count; new
  // components wait for the next call. Destroyed ones stay in the list until a flush and are
  // skipped by dead_.
  const std::size_t count = components_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = components_[i];
    if (c->live_ && c->started_ && !c->dead_) Call(*c, Hook::Update);
  }
}

void World::RunLateUpdate() {
  const std::size_t count = components_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = components_[i];
    if (c->live_ && c->started_ && !c->dead_) Call(*c, Hook::LateUpdate);
  }
}

void World::BroadcastPause(bool paused) {
  const std::size_t count = components_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = components_[i];
    // started_ is not asked for, so a component can get this before its Start.
    if (c->live_ && !c->dead_) Call(*c, Hook::OnApplicationPause, paused);
  }
}

void World::BroadcastQuit() {
  const std::size_t count = components_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = components_[i];
    if (c->live_ && !c->dead_) Call(*c, Hook::OnApplicationQuit);
  }
}

std::size_t World::liveComponentCount() const {
  // Counts disabled and not yet awoken components too; live here means not destroyed, unlike
  // live_.
  return static_cast<std::size_t>(std::count_if(components_.begin(), components_.end(),
                                                [](Component* c) { return !c->dead_; }));
}

}  // namespace engine
