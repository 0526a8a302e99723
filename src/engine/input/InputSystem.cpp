/*
 * Gathers input between frames and releases it in one step. Pointer events from SDL, the engine's
 * queue and the Inject calls go to the coalescer, while keys, text and the focus-loss flag wait in
 * pending fields. BeginFrame then applies them all, so the reports and key states that readers see
 * change only there; touchCount and the quit flag follow at once.
 */
#include "engine/input/InputSystem.h"

#include <SDL.h>

#include "engine/InputEvent.h"

namespace engine {
namespace {
// Shifts touch ids past the mouse's: SDL touch 0 becomes finger 1.
constexpr int kTouchFingerBase = 1;
}

void InputSystem::SetScreenSize(int width, int height) {
  // Zero or negative sizes become 1. The coalescer gets the same height, which keeps its y flip in
  // step with ToRawY.
  width_ = width > 0 ? width : 1;
  height_ = height > 0 ? height : 1;
  pointers_.SetScreenHeight(height_);
}

void InputSystem::HandleSdlEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      // SDL can also report a touch as mouse events under this id. They are skipped, since the
      // finger events below would count the same touch twice.
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
        pointers_.Down(kMouseFinger, static_cast<float>(e.button.x),
                       static_cast<float>(e.button.y));
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID)
        pointers_.Move(kMouseFinger, static_cast<float>(e.motion.x),
                       static_cast<float>(e.motion.y));
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
        pointers_.Up(kMouseFinger, static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      int id = kTouchFingerBase + static_cast<int>(e.tfinger.fingerId & 0xFFFF);
      // SDL gives touch positions as fractions of the window: x 0.5 at width 640 is pixel 320.
      float x = e.tfinger.x * width_, y = e.tfinger.y * height_;
      if (e.type == SDL_FINGERDOWN) pointers_.Down(id, x, y);
      if (e.type == SDL_FINGERMOTION) pointers_.Move(id, x, y);
      if (e.type == SDL_FINGERUP) pointers_.Up(id, x, y);
      break;
    }
    case SDL_KEYDOWN:
      // Once a focus loss has emptied the held keys, a repeat would look like a new press to
      // KeyboardState.
      if (!e.key.repeat) pendingKeys_.push_back({e.key.keysym.sym, true});
      break;
    case SDL_KEYUP:
      pendingKeys_.push_back({e.key.keysym.sym, false});
      break;
    case SDL_TEXTINPUT:
      pendingText_ += e.text.text;
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        pointers_.Cancel();
        // The keyboard's release waits for BeginFrame, which would wipe any ups recorded now.
        pendingCancel_ = true;
      }
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        SetScreenSize(e.window.data1, e.window.data2);
      break;
    case SDL_QUIT:
      quitRequested_ = true;
      break;
    default:
      break;
  }
}

KeyCode InputSystem::KeyFromName(const std::string& name) {
  if (name == "Escape" || name == "Back") return keys::Escape;
  if (name == "Return" || name == "Enter") return keys::Return;
  if (name == "Backspace") return keys::Backspace;
  if (name == "Tab") return keys::Tab;
  SDL_Keycode code = SDL_GetKeyFromName(name.c_str());
  // -1 marks an unknown name, and HandleQueuedEvent drops negative codes.
  return code == SDLK_UNKNOWN ? -1 : static_cast<KeyCode>(code);
}

void InputSystem::HandleQueuedEvent(const InputEvent& e) {
  switch (e.kind) {
    case InputEvent::Kind::PointerDown:
      pointers_.Down(e.pointerId, e.position.x, e.position.y);
      break;
    case InputEvent::Kind::PointerMove:
      pointers_.Move(e.pointerId, e.position.x, e.position.y);
      break;
    case InputEvent::Kind::PointerUp:
      pointers_.Up(e.pointerId, e.position.x, e.position.y);
      break;
    case InputEvent::Kind::KeyDown:
      if (KeyCode k = KeyFromName(e.key); k >= 0) pendingKeys_.push_back({k, true});
      break;
    case InputEvent::Kind::KeyUp:
      if (KeyCode k = KeyFromName(e.key); k >= 0) pendingKeys_.push_back({k, false});
      break;
    case InputEvent::Kind::Text:
      pendingText_ += e.text;
      break;
  }
}

void InputSystem::InjectDown(Vec2f s, int finger) {
  // Undoes in advance the flip the coalescer will make: at height 1136, y 100 goes in as 1036 and
  // comes out as 100.
  pointers_.Down(finger, s.x, ToRawY(s.y));
}
void InputSystem::InjectMove(Vec2f s, int finger) {
  pointers_.Move(finger, s.x, ToRawY(s.y));
}
void InputSystem::InjectUp(Vec2f s, int finger) {
  pointers_.Up(finger, s.x, ToRawY(s.y));
}

void InputSystem::BeginFrame() {
  // Must come first, or it would erase the changes applied below.
  keyboard_.BeginFrame();
  if (pendingCancel_) keyboard_.Cancel();
  pendingCancel_ = false;
  // Replayed in arrival order, so a press and release within one frame shows as both down and up,
  // with the key no longer held.
  for (const auto& k : pendingKeys_) {
    if (k.down) {
      keyboard_.KeyDown(k.key);
    } else {
      keyboard_.KeyUp(k.key);
    }
  }
  pendingKeys_.clear();
  keyboard_.AddText(pendingText_);
  pendingText_.clear();
  reports_ = pointers_.TakeReports();
}

}  // namespace engine
