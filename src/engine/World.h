#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Object;
class Component;
class TaskScheduler;
class InvokeScheduler;

// The hooks the world calls on components.
enum class Hook {
  Awake,
  OnEnable,
  Start,
  Update,
  LateUpdate,
  OnDisable,
  OnDestroy,
  OnApplicationPause,
  OnApplicationQuit
};

// The scene objects of one application and the bookkeeping of their components' life cycle.
// Object and Component forward to it; the frame loop runs its phases.
class World {
 public:
  World(TaskScheduler& tasks, InvokeScheduler& invokes);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  Object* CreateObject(std::string name, Object* parent);
  void Attach(Object& object, std::unique_ptr<Component> component);
  void SetActive(Object& object, bool active);
  void SetEnabled(Component& component, bool enabled);
  // Moves object in the hierarchy (nullptr: to the roots); the transform is the caller's.
  void MoveInHierarchy(Object& object, Object* parent);
  void Destroy(Object& object);
  void Destroy(Component& component);

  // Objects made inside a batch get Awake/OnEnable when the outermost batch ends, after the
  // whole tree is built and placed, as a template's tree comes alive at once.
  void BeginBatch() { ++batchDepth_; }
  void EndBatch();

  void RunStart();
  void RunUpdate();
  void RunLateUpdate();
  // OnDisable / OnDestroy of everything destroyed so far, then frees it.
  void FlushDestroyed();
  void DestroyAllExceptKept();
  void DestroyAll();
  void BroadcastPause(bool paused);
  void BroadcastQuit();

  const std::vector<Object*>& roots() const { return roots_; }
  std::vector<Object*>& mutableRoots() { return roots_; }
  std::size_t liveComponentCount() const;
  // The component whose hook or task is running (owner of tasks started without one).
  Component* current() const { return current_; }
  // Sets current() and returns what it was (tasks and delayed calls run as their owner).
  Component* ExchangeCurrent(Component* c) {
    Component* old = current_;
    current_ = c;
    return old;
  }

  // Runs one hook under the exception guard, with current() set to the component.
  void Call(Component& c, Hook hook, bool flag = false);

 private:
  void Awaken(Component& c);
  void Refresh(Component& c);
  void PropagateActive(Object& object);
  void MarkDead(Object& object);
  void MarkDead(Component& c);
  void Finalize(Component& c);
  void FinalizeTree(Object& object);
  void DetachFromParent(Object& object);
  void CompactLists();
  void StopOwned(Component& c);

  TaskScheduler& tasks_;
  InvokeScheduler& invokes_;
  std::vector<Object*> roots_;
  std::vector<Component*> components_;  // every component, in creation order
  std::vector<Component*> pendingStart_;
  std::vector<Component*> batchPending_;
  std::vector<Object*> dyingObjects_;
  std::vector<Component*> dyingComponents_;
  int batchDepth_ = 0;
  bool anyDead_ = false;
  Component* current_ = nullptr;
};

}  // namespace engine
