#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Object;

// Resource templates: builder functions registered by name that make a ready object tree, as
// a stored template would. The root object is named after the template; the builder adds
// components and children, may set the root's local transform and may leave it inactive.
class Templates {
 public:
  using Builder = std::function<void(Object& root)>;

  // Registration is for the process; a second builder under one name replaces the first.
  static void Register(std::string name, Builder builder);
  static bool Exists(std::string_view name);
  static std::vector<std::string> RegisteredNames();
  // Every registration as it stands, and putting such a set back in place of the current one
  // (a test program starts each case from the registrations the program began with).
  using Registrations = std::map<std::string, Builder, std::less<>>;
  static Registrations Save();
  static void Restore(Registrations saved);

  // Builds the template's tree. With a parent it becomes the parent's last child and its root
  // takes the parent's layer (the root only); resetTransform gives local position zero,
  // rotation identity and scale one, else the builder's own local values stay. The tree comes
  // alive (Awake, OnEnable) once it is complete and placed, keeping the active state the
  // builder left. Throws std::out_of_range for an unknown name; a builder's exception
  // propagates after the half-built tree is destroyed.
  static Object* Instantiate(std::string_view name, Object* parent = nullptr,
                             bool resetTransform = true);
  // The T component on the new root (nullptr when it has none).
  template <class T>
  static T* Instantiate(std::string_view name, Object* parent = nullptr,
                        bool resetTransform = true);
};

}  // namespace engine

#include "engine/Object.h"

namespace engine {

template <class T>
T* Templates::Instantiate(std::string_view name, Object* parent, bool resetTransform) {
  Object* root = Instantiate(name, parent, resetTransform);
  return root ? root->GetComponent<T>() : nullptr;
}

}  // namespace engine
