// Keys that went down or up during the frame and keys held now. Escape is the back key.
#pragma once

#include <cstdint>
#include <set>
#include <string>

namespace engine {

using KeyCode = std::int32_t;  // SDL key codes

namespace keys {
inline constexpr KeyCode Escape = 27;
inline constexpr KeyCode Backspace = 8;
inline constexpr KeyCode Return = 13;
inline constexpr KeyCode Tab = 9;
inline constexpr KeyCode Back = Escape;
}  // namespace keys

class KeyboardState {
 public:
  // Called at the start of a frame's input: the previous frame's downs and ups are over.
  void BeginFrame();
  void KeyDown(KeyCode key);  // key repeats are not new presses
  void KeyUp(KeyCode key);
  void AddText(const std::string& utf8) { typed_ += utf8; }
  void Cancel();  // focus lost: every held key goes up

  bool GetKeyDown(KeyCode key) const { return downs_.count(key) > 0; }
  bool GetKeyUp(KeyCode key) const { return ups_.count(key) > 0; }
  bool GetKey(KeyCode key) const { return held_.count(key) > 0; }
  bool anyKey() const { return !held_.empty(); }
  const std::string& typedText() const { return typed_; }

 private:
  std::set<KeyCode> held_, downs_, ups_;
  std::string typed_;
};

}  // namespace engine
