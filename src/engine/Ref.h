#pragma once

#include <stdexcept>
#include <string>
#include <type_traits>

#include "engine/HandleTable.h"

namespace engine {

class Object;
class Component;

// Thrown when a Ref that reads none is dereferenced.
class NullReference : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// A weak handle to a scene object or a component. It reads as none (null) from the moment its
// target is destroyed, so it is the way to hold a target across frames; a raw pointer is only
// good until the end of the frame in which it was taken.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT: reads as none, like a null pointer
  Ref(T* target) : handle_(target ? HandleOf(target) : Handle{}) {}  // NOLINT
  template <class U>
  requires std::is_base_of_v<T, U> Ref(const Ref<U>& other) : handle_(other.handle()) {}  // NOLINT

  T* get() const {
    static_assert(std::is_base_of_v<Object, T> || std::is_base_of_v<Component, T>,
                  "Ref holds scene objects and components");
    void* p = HandleTable::Instance().Resolve(handle_);
    if (!p) return nullptr;
    if constexpr (std::is_base_of_v<Component, T>) {
      return static_cast<T*>(static_cast<Component*>(p));
    } else {
      return static_cast<T*>(static_cast<Object*>(p));
    }
  }
  T* operator->() const { return &Checked(); }
  T& operator*() const { return Checked(); }
  explicit operator bool() const { return get() != nullptr; }
  void Reset() { handle_ = {}; }
  Handle handle() const { return handle_; }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

 private:
  template <class U>
  static Handle HandleOf(U* target) {
    return target->handle();
  }
  T& Checked() const {
    T* p = get();
    if (!p) throw NullReference("a reference to a destroyed or missing object was used");
    return *p;
  }

  Handle handle_;
};

}  // namespace engine
