#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Task.h"

namespace engine {

class Component;

// Resumes the suspended frame tasks of one application, once a frame, in the order they first
// waited. Stopped tasks' coroutine frames are freed at the end of the frame.
class TaskScheduler {
 public:
  TaskScheduler() = default;
  ~TaskScheduler();
  TaskScheduler(const TaskScheduler&) = delete;
  TaskScheduler& operator=(const TaskScheduler&) = delete;

  // The frame counter and frame-start game time the waits compare against.
  void SetFrame(std::uint64_t frame, double time) {
    frame_ = frame;
    time_ = time;
  }
  std::uint64_t frame() const { return frame_; }
  double time() const { return time_; }

  // Called by the awaiters when a task suspends.
  void Register(const std::shared_ptr<TaskState>& task);
  // The task phase: every task whose wait is over resumes; awaiters of tasks that end in
  // this phase resume in it too.
  void RunPhase();
  void Stop(const std::shared_ptr<TaskState>& task);
  // Stops every task the component owns.
  void StopOwnedBy(Component& owner);
  // Frees the frames of stopped tasks.
  void Reap();
  void StopAll();
  std::size_t waitingCount() const { return waiting_.size(); }

 private:
  bool IsDue(TaskState& t);
  void Resume(const std::shared_ptr<TaskState>& t);
  void Fail(TaskState& t, std::exception_ptr error);
  void Compact();

  std::vector<std::shared_ptr<TaskState>> waiting_;
  std::vector<std::shared_ptr<TaskState>> stopped_;
  std::uint64_t frame_ = 0;
  double time_ = 0;
};

}  // namespace engine
