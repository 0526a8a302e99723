/*
 * Implements the coroutine side of frame tasks: making the shared TaskState, suspending on a wait,
 * and ending. The promise creates the state and picks its owner, and the initial awaiter decides
 * whether the body runs at all. Each wait's await_suspend then fills in the state's wait fields
 * and registers it with the scheduler, which later resumes the coroutine. A normal return or an
 * exception changes the status only while it is Running, so a stop made while the body ran stays
 * in force.
 */
#include "engine/Task.h"

#include <algorithm>

#include "engine/Application.h"
#include "engine/Component.h"
#include "engine/Log.h"

namespace engine {
namespace {

TaskScheduler* Scheduler() {
  Application* app = Application::Current();
  return app ? &app->tasks() : nullptr;
}

TaskScheduler& RequireScheduler() {
  TaskScheduler* s = Scheduler();
  if (!s) throw std::logic_error("a frame task waited with no application running");
  return *s;
}

// Tells whether a live task will receive this one's error. Entries stay in awaiters after their
// wait is over, so each is checked for still waiting on this very task.
bool HasWaitingAwaiter(const TaskState& task) {
  return std::any_of(task.awaiters.begin(), task.awaiters.end(), [&](const auto& weak) {
    auto a = weak.lock();
    return a && !a->finished() && a->wait == WaitKind::Task && a->awaited.get() == &task;
  });
}

// Starts a wait of the suspending task, unless it was stopped while it ran.
TaskState* BeginWait(std::coroutine_handle<TaskPromise> h, WaitKind kind) {
  TaskState& t = *h.promise().state();
  // For a task stopped while it ran, the null makes the caller register nothing; the coroutine
  // suspends and is not resumed again.
  if (t.finished()) return nullptr;
  TaskScheduler& s = RequireScheduler();
  t.wait = kind;
  t.waitFrame = s.frame();
  return &t;
}

}  // namespace

const std::string& Task::name() const {
  static const std::string none;
  return state_ ? state_->name : none;
}

Task& Task::Named(std::string name) {
  if (state_) state_->name = std::move(name);
  return *this;
}

void Task::Stop() {
  if (!state_ || state_->finished()) return;
  if (TaskScheduler* s = Scheduler()) {
    s->Stop(state_);
  } else {
    state_->status = TaskState::Status::Stopped;
  }
}

void Task::Awaiter::await_suspend(std::coroutine_handle<TaskPromise> h) {
  TaskState* t = BeginWait(h, WaitKind::Task);
  if (!t) return;
  t->awaited = target;
  // This link is weak while awaited is strong, so the two states do not keep each other alive.
  target->awaiters.push_back(h.promise().state());
  RequireScheduler().Register(h.promise().state());
}

// Reads the awaiter's own target, because Resume has already cleared the state's awaited pointer
// by now.
void Task::Awaiter::await_resume() const {
  if (target && target->status == TaskState::Status::Failed && target->error) {
    std::rethrow_exception(target->error);
  }
}

std::shared_ptr<TaskState> TaskPromise::MakeState(Component* owner) {
  auto state = std::make_shared<TaskState>();
  if (!owner) {
    if (Application* app = Application::Current()) owner = app->world().current();
  }
  if (owner) {
    state->owner = Ref<Component>(owner);
    state->owned = true;
    auto& list = owner->tasks_;
    // From 16 entries on, each new task first sweeps out the ended ones, so short tasks made over
    // and over do not pile up in the owner's list.
    if (list.size() >= 16) {
      std::erase_if(list, [](const std::weak_ptr<TaskState>& w) {
        auto s = w.lock();
        return !s || s->finished();
      });
    }
    list.push_back(state);
  }
  return state;
}

TaskPromise::~TaskPromise() {
  if (state_) state_->frame = nullptr;
}

// The default argument is evaluated in the coroutine that makes the promise, which is how the task
// gets that function's name.
Task TaskPromise::get_return_object(std::source_location where) {
  state_->name = where.function_name();
  state_->frame = std::coroutine_handle<TaskPromise>::from_promise(*this);
  return Task(state_);
}

// True runs the body at once, false leaves it suspended before its first statement. A task without
// an owner has no object to check and just runs.
bool TaskPromise::InitialAwaiter::await_ready() const noexcept {
  TaskState& t = *promise->state_;
  if (!t.owned) return true;
  Component* owner = t.owner.get();
  if (owner && owner->object().activeInHierarchy()) return true;
  // Like a task whose object was deactivated: it never runs, and its frame is freed later.
  LogWarning("frame task " + t.name + " not started: its object is inactive or destroyed");
  if (TaskScheduler* s = Scheduler()) {
    s->Stop(promise->state_);
  } else {
    t.status = TaskState::Status::Stopped;
  }
  return false;
}

void TaskPromise::FinalAwaiter::await_suspend(std::coroutine_handle<TaskPromise> h) const noexcept {
  // Keep the state alive past the frame, which frees itself here.
  std::shared_ptr<TaskState> state = h.promise().state();
  // A null frame tells Resume and Reap that nothing is left to resume or free. The destroy below
  // also ends this awaiter, so only the local state may be used after it.
  state->frame = nullptr;
  h.destroy();
}

void TaskPromise::return_void() {
  if (state_->status == TaskState::Status::Running) state_->status = TaskState::Status::Succeeded;
}

void TaskPromise::unhandled_exception() {
  if (state_->status != TaskState::Status::Running) return;  // stopped while it ran
  state_->status = TaskState::Status::Failed;
  state_->error = std::current_exception();
  // With a task waiting on this one, the error is left for await_resume to rethrow there; logging
  // it here too would report it twice.
  if (!HasWaitingAwaiter(*state_)) LogException(state_->error, "frame task " + state_->name);
}

void NextFrame::await_suspend(std::coroutine_handle<TaskPromise> h) const {
  if (BeginWait(h, WaitKind::NextFrame)) RequireScheduler().Register(h.promise().state());
}

void Seconds::await_suspend(std::coroutine_handle<TaskPromise> h) const {
  TaskState* t = BeginWait(h, WaitKind::Seconds);
  if (!t) return;
  // At game time 2.0, Seconds(0.5) gives 2.5, which IsDue compares with the time of later frames.
  t->until = RequireScheduler().time() + seconds;
  RequireScheduler().Register(h.promise().state());
}

void Until::await_suspend(std::coroutine_handle<TaskPromise> h) {
  TaskState* t = BeginWait(h, WaitKind::Until);
  if (!t) return;
  t->predicate = std::move(predicate);
  RequireScheduler().Register(h.promise().state());
}

void AsyncOperationAwaiter::await_suspend(std::coroutine_handle<TaskPromise> h) const {
  TaskState* t = BeginWait(h, WaitKind::Async);
  if (!t) return;
  t->operation = operation;
  RequireScheduler().Register(h.promise().state());
}

}  // namespace engine
