// A service component made from the resource template named after its class
// ("Singletons/" + class name) on first access of instance(), kept across scene loads. A
// second component of the same type destroys its own object at creation.
//
// Shutdown behaves as for SingletonComponent: after the quit notice nothing is made, and
// the instance is held by a Ref, so it reads none once destroyed, never dangling.
//
// Subclasses extend Awake (the creation callback) with their own set-up, calling this Awake
// first and stopping when IsDuplicate() says the object is going away.
#pragma once

#include <string>

#include "engine/Application.h"
#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Templates.h"
#include "foundation/storage/TypeName.h"

namespace daifugo {

template <class T>
class SingletonFromResource : public engine::Component {
 public:
  static constexpr std::string_view kTemplateFolder = "Singletons/";

  static std::string TemplateName() { return std::string(kTemplateFolder) + TypeNameOf<T>(); }

  // The registered instance, made now from its template when there is none; none while
  // quitting, when no engine runs, or when the template is missing or carries no T.
  static T* instance() {
    if (!_instance && !isQuitting()) Create();
    return _instance.get();
  }

  static bool isQuitting() {
    const engine::Application* app = engine::Application::Current();
    return app == nullptr || app->quitRequested();
  }

 protected:
  void Awake() override {
    if (_instance && _instance.get() != this) {
      duplicate_ = true;
      engine::Object::Destroy(&object());
      return;
    }
    _instance = static_cast<T*>(this);
    object().KeepAcrossSceneLoads();
  }

  bool IsDuplicate() const { return duplicate_; }

 private:
  static void Create() {
    const std::string name = TemplateName();
    if (!engine::Templates::Exists(name)) {
      engine::LogError("SingletonFromResource: no template " + name);
      return;
    }
    engine::Object* root = engine::Templates::Instantiate(name);
    // A template without the component would leave a stray object behind.
    if (root != nullptr && !_instance) engine::Object::Destroy(root);
  }

  static inline engine::Ref<T> _instance;
  bool duplicate_ = false;
};

}  // namespace daifugo
