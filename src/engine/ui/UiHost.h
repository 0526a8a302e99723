// The few things the UI needs of scene objects, in one place: hierarchy, activity, the 2D
// part of the transform and component lookup.
#pragma once

#include <cmath>
#include <numbers>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/render/Affine2.h"

namespace engine::ui::host {

inline Object& OwnerOf(const Component& c) {
  return c.object();
}
inline Object* ParentOf(const Object& o) {
  return o.parent();
}
inline bool ActiveInHierarchy(const Object& o) {
  return o.activeInHierarchy() && !o.destroyed();
}
inline bool ActiveSelf(const Object& o) {
  return o.activeSelf() && !o.destroyed();
}
inline bool Enabled(const Component& c) {
  return c.enabled() && !c.destroyed();
}
inline void SetEnabled(Component& c, bool on) {
  c.SetEnabled(on);
}

template <class F>
void ForEachChild(const Object& o, F&& f) {
  for (Object* child : o.children()) {
    if (!child->destroyed()) f(*child);
  }
}

template <class F>
void ForEachComponent(const Object& o, F&& f) {
  for (Component* c : o.GetComponents<Component>()) f(*c);
}

template <class T>
T* Get(const Object& o) {
  return o.GetComponent<T>();
}

template <class T>
T* Add(Object& o) {
  return o.AddComponent<T>();
}

// Position, rotation about z (degrees) and scale, in the plane the UI lives in.
inline Affine2 LocalMatrix(const Object& o) {
  Vec3 p = o.localPosition(), e = o.localEulerAngles(), s = o.localScale();
  Affine2 m = Affine2::Translate(p.x, p.y);
  if (e.z != 0) m = m * Affine2::Rotate(e.z * std::numbers::pi_v<float> / 180.0f);
  if (s.x != 1 || s.y != 1) m = m * Affine2::Scale(s.x, s.y);
  return m;
}

inline Vec2f LocalPosition2D(const Object& o) {
  return {o.localPosition().x, o.localPosition().y};
}
inline void SetLocalPosition2D(Object& o, Vec2f p) {
  o.SetLocalPosition({p.x, p.y, o.localPosition().z});
}

inline float DeltaTime() {
  return static_cast<float>(Time::deltaTime());
}

}  // namespace engine::ui::host
