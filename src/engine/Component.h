#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/HandleTable.h"
#include "engine/Ref.h"

namespace engine {

class Object;
class Application;
struct TaskState;

// A behaviour attached to a scene object. The engine calls the hooks below; each one runs
// inside a guard that logs an escaping exception and lets the frame go on.
//
// Hook order, per component (components of one phase run in creation order):
//   Awake      once, when the object is first active in the hierarchy: inside AddComponent
//              when it already is, else when it becomes active. Runs even while disabled.
//   OnEnable   right after Awake, and whenever the component becomes enabled and its object
//              active in the hierarchy again.
//   Start      once, in the Start phase of the first frame in which it is enabled and active,
//              before its first Update.
//   Update     every frame while enabled and active (after Start).
//   LateUpdate every frame while enabled and active, after Update, tasks and delayed calls.
//   OnDisable  whenever it stops being enabled and active (also before OnDestroy).
//   OnDestroy  once, when the destroyed component is freed at the end of the frame, if Awake ran.
//   OnApplicationPause / OnApplicationQuit   for enabled, active components.
class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component();

  Object& object() const { return *object_; }
  const std::string& name() const;
  // The component's class name, for logs and lookups by type name.
  std::string TypeName() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  // Enabled, not destroyed and its object active in the hierarchy.
  bool isActiveAndEnabled() const;
  // True from the moment Destroy is called on it or its object.
  bool destroyed() const { return dead_; }
  Handle handle() const { return handle_; }

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  // Delayed calls in game time, cancelled when the object becomes inactive or is destroyed.
  // The name is what CancelInvoke and IsInvoking look for.
  void Invoke(std::string_view name, double delaySeconds, std::function<void()> call);
  void InvokeRepeating(std::string_view name, double delaySeconds, double rateSeconds,
                       std::function<void()> call);
  void CancelInvoke();
  void CancelInvoke(std::string_view name);
  bool IsInvoking(std::string_view name) const;
  bool IsInvoking() const;
  // Stops every frame task this component owns.
  void StopAllTasks();

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}
  // An engine message addressed to this component's object by name (plug-in answers).
  virtual void OnMessage(std::string_view /*method*/, std::string_view /*argument*/) {}

 private:
  friend class Object;
  friend class Application;
  friend class World;
  friend struct TaskState;
  friend class TaskScheduler;
  friend class InvokeScheduler;
  friend class TaskPromise;

  Object* object_ = nullptr;
  Handle handle_;
  bool enabled_ = true;
  bool dead_ = false;
  bool awoken_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool live_ = false;  // OnEnable has run without a matching OnDisable
  int invokeCount_ = 0;
  std::vector<std::weak_ptr<TaskState>> tasks_;
};

}  // namespace engine

#include "engine/Object.h"

namespace engine {

template <class T>
T* Component::GetComponent() const {
  return object_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return object_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
  return object_->GetComponentInParent<T>();
}

}  // namespace engine
