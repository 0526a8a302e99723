// Makes live objects from resource templates (the engine's templates registered by name).
// A template "given by reference" is its registered name. As a component, CreateTemplate is a
// placeholder that spawns its `template_` at its own world position, unparented, when created.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Object.h"
#include "foundation/storage/TypeName.h"

namespace daifugo {

class CreateTemplate : public engine::Component {
 public:
  // The tag of the scene's UI root, parent of every dialog and window.
  static constexpr std::string_view kUiRootTag = "UIRoot";

  // Instantiates the template; with a parent it becomes its last child (the root takes the
  // parent's layer). resetTransform: local position zero, rotation identity, scale one; else
  // the template's own local values. Throws std::out_of_range for an unknown template.
  static engine::Object* AddChild(engine::Object* parent, std::string_view templateName,
                                  bool resetTransform);
  // Under the object tagged "UIRoot" (unparented when there is none), reset.
  static engine::Object* Create(std::string_view templateName);
  template <class T>
  static T* Create(std::string_view templateName) {
    return Create(templateName)->GetComponent<T>();
  }
  template <class T>
  static T* Create(engine::Object* parent, std::string_view templateName) {
    return AddChild(parent, templateName, true)->GetComponent<T>();
  }
  static engine::Object* CreateFromResources(engine::Object* parent, std::string_view name);
  template <class T>
  static T* CreateFromResources() {
    return CreateFromResources<T>(UiRoot(), TypeNameOf<T>());
  }
  template <class T>
  static T* CreateFromResources(engine::Object* parent) {
    return CreateFromResources<T>(parent, TypeNameOf<T>());
  }
  template <class T>
  static T* CreateFromResources(engine::Object* parent, std::string_view name) {
    return Create<T>(parent, name);
  }

  // The scene's UI root, or none.
  static engine::Object* UiRoot();

  // The placeholder's template.
  std::string template_;

 protected:
  void Awake() override;
};

}  // namespace daifugo
