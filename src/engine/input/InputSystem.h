// The frame's input: SDL events (or a test driver's injected ones) become finger reports,
// key states and typed text. A held left mouse button is finger 0; touch fingers are 1 and up.
// Screen points are window pixels with the origin at the bottom-left, y up.
#pragma once

#include <vector>

#include "engine/input/FingerReport.h"
#include "engine/input/KeyboardState.h"
#include "engine/input/PointerCoalescer.h"

union SDL_Event;

namespace engine {

struct InputEvent;

class InputSystem {
 public:
  static constexpr int kMouseFinger = 0;

  void SetScreenSize(int width, int height);
  int screenWidth() const { return width_; }
  int screenHeight() const { return height_; }

  // Feeds one SDL event; the window loop calls it for every polled event.
  void HandleSdlEvent(const SDL_Event& event);

  // Feeds one event of the engine's input queue (screen pixels from the top-left).
  void HandleQueuedEvent(const InputEvent& event);
  // Key names as the input queue carries them ("Escape", "Return", "A") to key codes.
  static KeyCode KeyFromName(const std::string& name);

  // Injection in screen points (y up), as a test driver or a remote source gives them.
  void InjectDown(Vec2f screen, int finger = kMouseFinger);
  void InjectMove(Vec2f screen, int finger = kMouseFinger);
  void InjectUp(Vec2f screen, int finger = kMouseFinger);
  void InjectKeyDown(KeyCode key) { pendingKeys_.push_back({key, true}); }
  void InjectKeyUp(KeyCode key) { pendingKeys_.push_back({key, false}); }
  void InjectText(const std::string& utf8) { pendingText_ += utf8; }

  // Starts a frame: this frame's reports and key changes are what arrived since the last one.
  void BeginFrame();

  const std::vector<FingerReport>& fingerReports() const { return reports_; }
  const KeyboardState& keyboard() const { return keyboard_; }
  int touchCount() const { return pointers_.touchCount(); }
  bool quitRequested() const { return quitRequested_; }
  void RequestQuit() { quitRequested_ = true; }

 private:
  float ToRawY(float screenY) const { return static_cast<float>(height_) - screenY; }
  int width_ = 640;
  int height_ = 1136;
  PointerCoalescer pointers_;
  KeyboardState keyboard_;
  struct PendingKey {
    KeyCode key;
    bool down;
  };
  std::vector<PendingKey> pendingKeys_;
  std::string pendingText_;
  bool pendingCancel_ = false;
  std::vector<FingerReport> reports_;
  bool quitRequested_ = false;
};

}  // namespace engine
