#pragma once

#include <deque>
#include <vector>

#include "engine/InputEvent.h"

namespace engine {

// The events waiting to be delivered, first in first out. Main thread only: the window pump
// and the test driver push, the input layer's frame pump drains.
class InputQueue {
 public:
  static InputQueue& Instance();

  void Push(InputEvent event);
  // Takes every queued event.
  std::vector<InputEvent> Drain();
  bool empty() const { return events_.empty(); }
  std::size_t size() const { return events_.size(); }
  void Clear() { events_.clear(); }

 private:
  std::deque<InputEvent> events_;
};

}  // namespace engine
