#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/HandleTable.h"
#include "engine/Quat.h"
#include "engine/Ref.h"
#include "engine/Vec3.h"

namespace engine {

class Component;

// A scene object: a name, a tag, a layer, an active flag, a transform, ordered children and
// components. Objects are made with Create and ended with Destroy; the engine owns them.
// Destroy takes effect at once for the scripts (Refs read none, no more hooks, lookups skip the
// object) and frees the memory at the end of the frame, so a raw pointer taken in this frame
// stays safe to touch until then.
class Object {
 public:
  // A new active object at the origin, a root or the last child of parent.
  static Object* Create(std::string name, Object* parent = nullptr);
  static void Destroy(Object* object);
  static void Destroy(Component* component);
  // The first active object with this name, or the object at a path such as "UIRoot/Dialog"
  // whose first name is a root's.
  static Object* Find(std::string_view nameOrPath);
  // The first active object, in hierarchy order, with the tag.
  static Object* FindWithTag(std::string_view tag);
  static std::vector<Object*> FindAllWithTag(std::string_view tag);
  // The live root objects in order.
  static std::vector<Object*> Roots();

  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  ~Object();

  Handle handle() const { return handle_; }
  bool destroyed() const { return dead_; }

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }
  // Names from the root down, joined by "/".
  std::string path() const;

  // Kept objects survive scene loads. Marking a child keeps its whole root.
  void KeepAcrossSceneLoads();
  bool keptAcrossSceneLoads() const;

  // --- active state ---
  void SetActive(bool active);
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }

  // --- hierarchy ---
  Object* parent() const { return parent_; }
  Object* root();
  // Re-parents (nullptr: to the roots). With keepWorldPosition the world position, rotation
  // and scale stay as they were; without it the local values stay.
  void SetParent(Object* parent, bool keepWorldPosition = true);
  std::size_t childCount() const { return children_.size(); }
  Object* GetChild(std::size_t index) const { return children_.at(index); }
  const std::vector<Object*>& children() const { return children_; }
  // A descendant by relative path ("Window/Button"), inactive ones included.
  Object* FindChild(std::string_view path) const;
  std::size_t siblingIndex() const;
  void SetSiblingIndex(std::size_t index);
  bool IsChildOf(const Object* ancestor) const;

  // --- transform ---
  Vec3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p) { localPosition_ = p; }
  Vec3 localEulerAngles() const { return localEuler_; }
  void SetLocalEulerAngles(Vec3 degrees) { localEuler_ = degrees; }
  Quat localRotation() const { return Quat::FromEuler(localEuler_); }
  void SetLocalRotation(Quat q) { localEuler_ = q.ToEuler(); }
  Vec3 localScale() const { return localScale_; }
  void SetLocalScale(Vec3 s) { localScale_ = s; }
  // Local position zero, rotation identity, scale one.
  void ResetTransform();

  Vec3 position() const;
  void SetPosition(Vec3 world);
  Quat rotation() const;
  void SetRotation(Quat world);
  Vec3 eulerAngles() const { return rotation().ToEuler(); }
  void SetEulerAngles(Vec3 world) { SetRotation(Quat::FromEuler(world)); }
  // The world scale, ignoring any skew that rotated, non-uniform parents would give.
  Vec3 lossyScale() const;
  // A point from this object's local space into the world, and back.
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  // A point from this object's space into other's (the world when other is nullptr).
  Vec3 PointInto(const Object* other, Vec3 local) const;

  // --- components ---
  template <class T, class... A>
  T* AddComponent(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = owned.get();
    Attach(std::move(owned));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (!IsDead(*c))
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
      if (!IsDead(*c))
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
  }
  // This object first, then its descendants depth first; inactive objects only on request.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Object* child : children_) {
      if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
  }
  // This object first, then its ancestors.
  template <class T>
  T* GetComponentInParent() const {
    for (const Object* o = this; o; o = o->parent_) {
      if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
  }
  std::size_t componentCount() const { return components_.size(); }

  // Calls OnMessage(method, argument) on every live component of this object.
  void SendMessage(std::string_view method, std::string_view argument);

 private:
  friend class World;
  friend class Application;

  explicit Object(std::string name);
  void Attach(std::unique_ptr<Component> component);
  static bool IsDead(const Component& c);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (Object* child : children_) child->CollectInChildren(out, includeInactive);
  }

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  Handle handle_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool dead_ = false;
  bool kept_ = false;
  Object* parent_ = nullptr;
  std::vector<Object*> children_;  // owned; freed by the world
  std::vector<std::unique_ptr<Component>> components_;
  Vec3 localPosition_;
  Vec3 localEuler_;
  Vec3 localScale_ = Vec3::One();
};

}  // namespace engine

#include "engine/Component.h"
