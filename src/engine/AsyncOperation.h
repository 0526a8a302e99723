#pragma once

#include <memory>

namespace engine {

// A long operation that finishes in some later frame (a scene loaded in the background, a
// download). Copies share one state; a frame task can co_await it.
class AsyncOperation {
 public:
  AsyncOperation() : state_(std::make_shared<State>()) {}

  bool isDone() const { return state_->done; }
  float progress() const { return state_->progress; }
  void SetProgress(float p) { state_->progress = p; }
  void Complete() {
    state_->progress = 1.0f;
    state_->done = true;
  }

 private:
  struct State {
    bool done = false;
    float progress = 0.0f;
  };
  std::shared_ptr<State> state_;
};

}  // namespace engine
