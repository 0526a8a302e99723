#pragma once

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/HeadlessRunner.h"
#include "engine/InputEvent.h"
#include "engine/Vec2.h"

namespace engine {

class Object;

// Drives a headless app the way a user would: finds objects, feeds pointer and key events
// through the input queue and steps frames. Other layers add their own verbs ("read label",
// "press button") as extensions: a class constructed from the driver, made once per driver
// and reached with driver.extension<T>().
class TestDriver {
 public:
  explicit TestDriver(HeadlessRunner& runner) : runner_(runner) {}

  HeadlessRunner& runner() { return runner_; }
  void RunFrames(int count) { runner_.RunFrames(count); }

  // An active object by name or by path from a root ("UIRoot/Dialog/ButtonOk").
  Object* Find(std::string_view nameOrPath) const;
  // The same, throwing std::runtime_error naming what is missing.
  Object& Require(std::string_view nameOrPath) const;

  void PointerDown(Vec2 screen, int pointerId = 0);
  void PointerMove(Vec2 screen, int pointerId = 0);
  void PointerUp(Vec2 screen, int pointerId = 0);
  // Down, a frame, up, a frame.
  void Tap(Vec2 screen, int pointerId = 0);
  // Down, moves in steps (a frame each), up.
  void Drag(Vec2 from, Vec2 to, int steps = 5, int pointerId = 0);
  void KeyDown(std::string key);
  void KeyUp(std::string key);
  // Down, a frame, up, a frame ("Escape" is the back key).
  void PressKey(std::string key);
  void TypeText(std::string text);

  template <class T>
  T& extension() {
    auto& slot = extensions_[std::type_index(typeid(T))];
    if (!slot) slot = std::make_shared<Holder<T>>(*this);
    return static_cast<Holder<T>&>(*slot).value;
  }

 private:
  struct HolderBase {
    virtual ~HolderBase() = default;
  };
  template <class T>
  struct Holder : HolderBase {
    explicit Holder(TestDriver& d) : value(d) {}
    T value;
  };
  void Push(InputEvent event);

  HeadlessRunner& runner_;
  std::map<std::type_index, std::shared_ptr<HolderBase>> extensions_;
};

}  // namespace engine
