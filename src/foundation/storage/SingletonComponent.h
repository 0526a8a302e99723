// A service component on its own scene object named after its class, kept across scene
// loads and made on first access of instance(). A second component of the same type (one
// placed in a scene entered again) destroys its own object at creation.
//
// Shutdown: once the app has been told to quit, nothing makes a new instance; an instance
// that exists stays reachable until its object is destroyed, after which instance() reads
// none (never a dangling pointer, because the instance is held by a Ref).
//
// Subclasses put their set-up in OnCreate; one that overrides Awake must call this Awake
// first.
#pragma once

#include "engine/Application.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "foundation/storage/TypeName.h"

namespace daifugo {

template <class T>
class SingletonComponent : public engine::Component {
 public:
  // The registered instance, made now when there is none; none while quitting or when no
  // engine runs.
  static T* instance() {
    CreateInstance();
    return _instance.get();
  }

  static void CreateInstance() {
    if (_instance || isQuitting()) return;
    engine::Object* object = engine::Object::Create(TypeNameOf<T>());
    object->AddComponent<T>();
  }

  // True once the running app has been asked to quit (or when no app runs at all).
  static bool isQuitting() {
    const engine::Application* app = engine::Application::Current();
    return app == nullptr || app->quitRequested();
  }

  // The instance if one exists, without making one.
  static T* existing() { return _instance.get(); }

 protected:
  void Awake() override {
    if (_instance && _instance.get() != this) {
      engine::Object::Destroy(&object());
      return;
    }
    _instance = static_cast<T*>(this);
    // Kept before OnCreate runs, so a failing OnCreate cannot lose the service at the next
    // scene load.
    object().KeepAcrossSceneLoads();
    OnCreate();
  }

  // Runs once, for the first instance.
  virtual void OnCreate() {}

 private:
  static inline engine::Ref<T> _instance;
};

}  // namespace daifugo
