#pragma once

#include <chrono>
#include <memory>

namespace engine {

// Where the frame loop takes its time from. Seconds since the clock was made.
class FrameClock {
 public:
  virtual ~FrameClock() = default;
  virtual double Now() const = 0;
  // Seconds of real time since the clock was made (differs from Now only when a virtual clock
  // is told that time passed without frames, as during a pause).
  virtual double RealNow() const { return Now(); }
  // Called after each frame: a real clock sleeps to pace the loop, a virtual one steps.
  virtual void EndFrame(double period) = 0;
  virtual bool isVirtual() const = 0;
};

// Headless runs: every frame is exactly one period later, and no time is slept, so a minute
// of game time runs in milliseconds.
class VirtualClock final : public FrameClock {
 public:
  double Now() const override { return now_; }
  double RealNow() const override { return now_ + skipped_; }
  void EndFrame(double period) override { now_ += period; }
  bool isVirtual() const override { return true; }
  // Real time passes with no frames (the app was in the background).
  void SkipRealTime(double seconds) { skipped_ += seconds; }

 private:
  double now_ = 0;
  double skipped_ = 0;
};

// The window: real monotonic time, sleeping until the next frame is due.
class RealClock final : public FrameClock {
 public:
  RealClock();
  double Now() const override;
  void EndFrame(double period) override;
  bool isVirtual() const override { return false; }

 private:
  std::chrono::steady_clock::time_point start_;
  double nextFrame_ = 0;
};

}  // namespace engine
