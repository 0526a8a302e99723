// A plain service object for the whole process, made on first access of instance() with
// its default constructor. The instance is stored before OnCreate runs, so OnCreate (and
// whatever it calls) that asks for instance() gets the same object, never a second one.
//
// The object is never freed: code that runs during shutdown still reaches a valid service.
#pragma once

namespace daifugo {

template <class T>
class Singleton {
 public:
  virtual ~Singleton() = default;

  // An error of OnCreate reaches this first caller; the instance stays stored and is not
  // made again.
  static T& instance() {
    if (_instance == nullptr) {
      _instance = new T();
      static_cast<Singleton<T>*>(_instance)->OnCreate();
    }
    return *_instance;
  }

  static bool HasInstance() { return _instance != nullptr; }

 protected:
  virtual void OnCreate() {}

 private:
  static inline T* _instance = nullptr;
};

}  // namespace daifugo
