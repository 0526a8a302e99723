/*
 * Turns user actions into input events and steps the headless runner's frames. The single-event
 * calls only push to the input queue, so the caller has to run a frame afterwards for the app to
 * react. Tap, Drag and PressKey run one frame after each event themselves.
 */
#include "engine/TestDriver.h"

#include "engine/InputQueue.h"
#include "engine/Object.h"

namespace engine {

Object* TestDriver::Find(std::string_view nameOrPath) const {
  return Object::Find(nameOrPath);
}

Object& TestDriver::Require(std::string_view nameOrPath) const {
  Object* o = Find(nameOrPath);
  if (!o) throw std::runtime_error("no active object \"" + std::string(nameOrPath) + "\"");
  return *o;
}

void TestDriver::Push(InputEvent event) {
  InputQueue::Instance().Push(std::move(event));
}

// The fields are filled by position: kind, pointer, screen point, key, text and a last value left
// at 0. A change in InputEvent's order has to be followed in each push here.
void TestDriver::PointerDown(Vec2 screen, int pointerId) {
  Push({InputEvent::Kind::PointerDown, pointerId, screen, {}, {}, 0});
}
void TestDriver::PointerMove(Vec2 screen, int pointerId) {
  Push({InputEvent::Kind::PointerMove, pointerId, screen, {}, {}, 0});
}
void TestDriver::PointerUp(Vec2 screen, int pointerId) {
  Push({InputEvent::Kind::PointerUp, pointerId, screen, {}, {}, 0});
}

void TestDriver::Tap(Vec2 screen, int pointerId) {
  PointerDown(screen, pointerId);
  RunFrames(1);
  PointerUp(screen, pointerId);
  RunFrames(1);
}

void TestDriver::Drag(Vec2 from, Vec2 to, int steps, int pointerId) {
  if (steps < 1) steps = 1;
  PointerDown(from, pointerId);
  RunFrames(1);
  // From (0, 0) to (100, 0) in 5 steps, the moves go to x = 20, 40, 60, 80 and 100; with the down
  // and the up that takes 7 frames.
  for (int i = 1; i <= steps; ++i) {
    const float f = static_cast<float>(i) / static_cast<float>(steps);
    PointerMove(from + (to - from) * f, pointerId);
    RunFrames(1);
  }
  PointerUp(to, pointerId);
  RunFrames(1);
}

void TestDriver::KeyDown(std::string key) {
  Push({InputEvent::Kind::KeyDown, 0, {}, std::move(key), {}, 0});
}
void TestDriver::KeyUp(std::string key) {
  Push({InputEvent::Kind::KeyUp, 0, {}, std::move(key), {}, 0});
}

void TestDriver::PressKey(std::string key) {
  KeyDown(key);
  RunFrames(1);
  KeyUp(std::move(key));
  RunFrames(1);
}

// The whole string travels in one event, without key events.
void TestDriver::TypeText(std::string text) {
  Push({InputEvent::Kind::Text, 0, {}, {}, std::move(text), 0});
}

}  // namespace engine
