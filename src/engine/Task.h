#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <source_location>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/AsyncOperation.h"
#include "engine/Ref.h"

namespace engine {

class Component;
class TaskPromise;

// What a suspended frame task waits for.
enum class WaitKind { None, NextFrame, Seconds, Until, Task, Async };

// The shared record of one frame task, kept alive by its handles, its coroutine and the
// scheduler.
struct TaskState {
  enum class Status { Running, Succeeded, Failed, Stopped };

  std::string name;
  Status status = Status::Running;
  std::exception_ptr error;
  std::coroutine_handle<> frame;  // null once the coroutine frame is gone
  Ref<Component> owner;
  bool owned = false;
  bool inWaitList = false;
  bool running = false;

  WaitKind wait = WaitKind::None;
  std::uint64_t waitFrame = 0;  // frame in which the wait began
  double until = 0;
  std::function<bool()> predicate;
  std::shared_ptr<TaskState> awaited;
  AsyncOperation operation;
  std::vector<std::weak_ptr<TaskState>> awaiters;

  bool finished() const { return status != Status::Running; }
};

// A frame task: a C++20 coroutine run on the main thread. It starts eagerly (its body runs to
// the first wait inside the call that makes it), is resumed by the frame loop's task phase, and
// stops for good when its owner component's object becomes inactive in the hierarchy or is
// destroyed. A member coroutine of a component is owned by that component; any other coroutine
// is owned by the component whose hook or task is running when it is made.
//
// Dropping the handle does not stop the task. co_await on a task waits for it to end; if it
// threw, the exception is rethrown to the awaiter; if it was stopped, the awaiter just resumes.
class Task {
 public:
  using promise_type = TaskPromise;

  Task() = default;
  explicit Task(std::shared_ptr<TaskState> state) : state_(std::move(state)) {}

  bool isDone() const { return !state_ || state_->finished(); }
  bool isRunning() const { return state_ && !state_->finished(); }
  bool wasStopped() const { return state_ && state_->status == TaskState::Status::Stopped; }
  bool failed() const { return state_ && state_->status == TaskState::Status::Failed; }
  std::exception_ptr error() const { return state_ ? state_->error : nullptr; }
  // For debugging: defaults to the coroutine's function signature.
  const std::string& name() const;
  Task& Named(std::string name);
  // Stops the task for good; its awaiters resume in the next task phase.
  void Stop();

  const std::shared_ptr<TaskState>& state() const { return state_; }

  struct Awaiter {
    std::shared_ptr<TaskState> target;
    bool await_ready() const noexcept { return !target || target->finished(); }
    void await_suspend(std::coroutine_handle<TaskPromise> h);
    void await_resume() const;
  };
  Awaiter operator co_await() const { return Awaiter{state_}; }

 private:
  std::shared_ptr<TaskState> state_;
};

// A type whose objects are components. Written as a conversion test, not with is_base_of,
// because a lambda's closure type is still incomplete inside its own body.
template <class T>
concept ComponentType = requires(T* t) {
  static_cast<Component*>(t);
};

class TaskPromise {
 public:
  // Member coroutines of components: the component owns the task.
  template <class Self, class... A>
  requires ComponentType<std::remove_cvref_t<Self>>
  explicit TaskPromise(Self& self, A&&...) : state_(MakeState(&self)) {}
  template <class Self, class... A>
  requires ComponentType<Self>
  explicit TaskPromise(Self* self, A&&...) : state_(MakeState(self)) {}
  TaskPromise() : state_(MakeState(nullptr)) {}
  ~TaskPromise();

  Task get_return_object(std::source_location where = std::source_location::current());
  struct InitialAwaiter {
    TaskPromise* promise;
    bool await_ready() const noexcept;
    void await_suspend(std::coroutine_handle<>) const noexcept {}
    void await_resume() const noexcept {}
  };
  InitialAwaiter initial_suspend() noexcept { return {this}; }
  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<TaskPromise> h) const noexcept;
    void await_resume() const noexcept {}
  };
  FinalAwaiter final_suspend() noexcept { return {}; }
  void return_void();
  void unhandled_exception();

  const std::shared_ptr<TaskState>& state() const { return state_; }

 private:
  static std::shared_ptr<TaskState> MakeState(Component* owner);
  std::shared_ptr<TaskState> state_;
};

// co_await NextFrame(): resume in the next frame's task phase.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<TaskPromise> h) const;
  void await_resume() const noexcept {}
};

// co_await Seconds(s): resume in the first later frame whose game time is at least s later.
struct Seconds {
  explicit Seconds(double s) : seconds(s) {}
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<TaskPromise> h) const;
  void await_resume() const noexcept {}
};

// co_await Until(pred): go on at once when pred holds, else test it once a frame in the task
// phase. An exception from pred ends the task with that exception.
// When the predicate captures objects that own something (shared_ptr, Ref, std::function),
// await a named Until rather than a temporary: GCC 12 may destroy the temporaries of a
// co_await expression twice.
struct Until {
  explicit Until(std::function<bool()> pred) : predicate(std::move(pred)) {}
  std::function<bool()> predicate;
  bool await_ready() const { return predicate(); }
  void await_suspend(std::coroutine_handle<TaskPromise> h);
  void await_resume() const noexcept {}
};

// co_await an AsyncOperation: resume in the first task phase after it completes.
struct AsyncOperationAwaiter {
  AsyncOperation operation;
  bool await_ready() const noexcept { return operation.isDone(); }
  void await_suspend(std::coroutine_handle<TaskPromise> h) const;
  void await_resume() const noexcept {}
};
inline AsyncOperationAwaiter operator co_await(AsyncOperation op) {
  return AsyncOperationAwaiter{std::move(op)};
}

}  // namespace engine
