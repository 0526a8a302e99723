#include "engine/InputQueue.h"

#include "engine/Time.h"

namespace engine {

InputQueue& InputQueue::Instance() {
  static InputQueue queue;
  return queue;
}

void InputQueue::Push(InputEvent event) {
  // A runaway producer must not grow memory without end; the oldest events go first.
  constexpr std::size_t kMaxQueued = 4096;
  if (events_.size() >= kMaxQueued) events_.pop_front();
  if (event.time == 0) event.time = Time::time();
  events_.push_back(std::move(event));
}

std::vector<InputEvent> InputQueue::Drain() {
  std::vector<InputEvent> out(events_.begin(), events_.end());
  events_.clear();
  return out;
}

}  // namespace engine
