/*
 * Records a down or up only when the held set really changes, so stray releases leave no trace.
 */
#include "engine/input/KeyboardState.h"

namespace engine {

void KeyboardState::BeginFrame() {
  downs_.clear();
  ups_.clear();
  typed_.clear();
}

void KeyboardState::KeyDown(KeyCode key) {
  if (held_.insert(key).second) downs_.insert(key);
}

void KeyboardState::KeyUp(KeyCode key) {
  if (held_.erase(key) > 0) ups_.insert(key);
}

void KeyboardState::Cancel() {
  for (KeyCode k : held_) ups_.insert(k);
  held_.clear();
}

}  // namespace engine
