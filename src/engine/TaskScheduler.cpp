/*
 * Resumes waiting tasks once their wait is over and frees the coroutine frames of stopped or
 * failed ones. Awaiters put tasks into waiting_, and RunPhase resumes those that are due. Stop and
 * Fail only mark a task and queue it in stopped_; Reap destroys the frames later. SetFrame has to
 * come before RunPhase, since the frame and time waits compare against its values.
 */
#include "engine/TaskScheduler.h"

#include <algorithm>

#include "engine/Application.h"
#include "engine/Component.h"
#include "engine/Log.h"

namespace engine {
namespace {

// Game times are sums of frame periods; allow for their rounding.
constexpr double kTimeSlack = 1e-7;
// Rounds of "an awaited task ended, resume its awaiter" within one task phase.
constexpr int kMaxChainRounds = 64;

bool HasWaitingAwaiter(const TaskState& task) {
  return std::any_of(task.awaiters.begin(), task.awaiters.end(), [&](const auto& weak) {
    auto a = weak.lock();
    return a && !a->finished() && a->wait == WaitKind::Task && a->awaited.get() == &task;
  });
}

}  // namespace

TaskScheduler::~TaskScheduler() {
  StopAll();
}

// A resumed task that waits again is still in the list, so it keeps its place and is not added
// twice.
void TaskScheduler::Register(const std::shared_ptr<TaskState>& task) {
  if (task->inWaitList) return;
  task->inWaitList = true;
  waiting_.push_back(task);
}

bool TaskScheduler::IsDue(TaskState& t) {
  switch (t.wait) {
    case WaitKind::None:
      return false;
    case WaitKind::NextFrame:
      return frame_ > t.waitFrame;
    // The frame test makes even Seconds(0) wait for a later frame. With until at 2.5, a time of
    // 2.49999995 is already due because of the slack.
    case WaitKind::Seconds:
      return frame_ > t.waitFrame && time_ + kTimeSlack >= t.until;
    case WaitKind::Until:
      if (frame_ <= t.waitFrame) return false;
      try {
        return t.predicate();
      } catch (...) {
        // The task ends without being resumed, so its coroutine never sees this exception; its
        // awaiters get it through await_resume.
        Fail(t, std::current_exception());
        return false;
      }
    case WaitKind::Task:
      return !t.awaited || t.awaited->finished();
    case WaitKind::Async:
      return t.operation.isDone();
  }
  return false;
}

void TaskScheduler::Resume(const std::shared_ptr<TaskState>& task) {
  std::shared_ptr<TaskState> t = task;  // the list may grow (and move) while it runs
  if (t->finished() || !t->frame) return;
  Component* owner = nullptr;
  if (t->owned) {
    owner = t->owner.get();
    if (!owner || !owner->object().activeInHierarchy()) {
      Stop(t);
      return;
    }
  }
  // Cleared before the resume, because the coroutine may set up its next wait while it runs and
  // clearing afterwards would erase that.
  t->wait = WaitKind::None;
  t->predicate = nullptr;
  t->awaited.reset();
  World& world = Application::Get().world();
  // MakeState takes the current component as owner of tasks made by plain functions, so it has to
  // be this task's owner during the resume and the outer one again afterwards.
  Component* outer = world.ExchangeCurrent(owner);
  t->running = true;
  std::coroutine_handle<> frame = t->frame;
  frame.resume();  // exceptions end in the promise's unhandled_exception
  t->running = false;
  world.ExchangeCurrent(outer);
}

void TaskScheduler::RunPhase() {
  // The count is fixed first, so tasks that start waiting during this pass are not visited by it.
  const std::size_t count = waiting_.size();
  for (std::size_t i = 0; i < count; ++i) {
    std::shared_ptr<TaskState> t = waiting_[i];
    if (!t->finished() && IsDue(*t)) Resume(t);
  }
  // Handles chains in any list order. If C awaits B, B awaits A, the list is C, B, A and A has
  // just ended, the first round resumes B, the second resumes C, and the third finds nothing and
  // stops.
  for (int round = 0; round < kMaxChainRounds; ++round) {
    bool resumed = false;
    for (std::size_t i = 0; i < waiting_.size(); ++i) {
      std::shared_ptr<TaskState> t = waiting_[i];
      if (!t->finished() && t->wait == WaitKind::Task && IsDue(*t)) {
        Resume(t);
        resumed = true;
      }
    }
    if (!resumed) break;
  }
  Compact();
}

void TaskScheduler::Compact() {
  std::erase_if(waiting_, [](const std::shared_ptr<TaskState>& t) {
    const bool drop = t->finished() || t->wait == WaitKind::None;
    if (drop) t->inWaitList = false;
    return drop;
  });
}

void TaskScheduler::Stop(const std::shared_ptr<TaskState>& task) {
  if (task->finished()) return;
  task->status = TaskState::Status::Stopped;
  task->predicate = nullptr;
  task->awaited.reset();
  stopped_.push_back(task);
}

void TaskScheduler::Fail(TaskState& t, std::exception_ptr error) {
  t.status = TaskState::Status::Failed;
  t.error = error;
  t.predicate = nullptr;
  if (!HasWaitingAwaiter(t)) LogException(error, "frame task " + t.name);
  // stopped_ needs the shared pointer, which is looked up here by address; through it Reap frees
  // the suspended frame.
  for (const auto& w : waiting_) {
    if (w.get() == &t) stopped_.push_back(w);
  }
}

void TaskScheduler::StopOwnedBy(Component& owner) {
  std::vector<std::weak_ptr<TaskState>> owned;
  // The list is taken from the owner first, so the loop walks a vector that nothing else can
  // change.
  owned.swap(owner.tasks_);
  for (const auto& weak : owned) {
    if (auto t = weak.lock()) Stop(t);
  }
}

void TaskScheduler::Reap() {
  // Freeing a frame runs its locals' destructors, which may stop more tasks.
  for (int round = 0; round < kMaxChainRounds && !stopped_.empty(); ++round) {
    std::vector<std::shared_ptr<TaskState>> batch;
    batch.swap(stopped_);
    for (auto& t : batch) {
      if (t->running) {
        stopped_.push_back(t);  // stopped from inside itself: freed once it has suspended
        continue;
      }
      // The frame is already null when a stopped task ran on to its end and destroyed it in
      // FinalAwaiter.
      if (std::coroutine_handle<> frame = t->frame) {
        t->frame = nullptr;
        frame.destroy();
      }
    }
    // Tasks that are still running cannot be freed yet, and further rounds would only move them
    // from list to list.
    if (std::all_of(stopped_.begin(), stopped_.end(), [](auto& t) { return t->running; })) break;
  }
  std::erase_if(waiting_, [](const std::shared_ptr<TaskState>& t) {
    if (t->finished()) t->inWaitList = false;
    return t->finished();
  });
}

// Repeats because destructors run by Reap may start tasks that wait in turn; the round limit keeps
// this from going on forever.
void TaskScheduler::StopAll() {
  for (int round = 0; round < kMaxChainRounds; ++round) {
    std::vector<std::shared_ptr<TaskState>> all = waiting_;
    for (auto& t : all) Stop(t);
    Reap();
    if (waiting_.empty() && stopped_.empty()) break;
  }
}

}  // namespace engine
