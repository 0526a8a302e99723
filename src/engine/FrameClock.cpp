#include "engine/FrameClock.h"

#include <thread>

namespace engine {

RealClock::RealClock() : start_(std::chrono::steady_clock::now()) {}

double RealClock::Now() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void RealClock::EndFrame(double period) {
  const double now = Now();
  nextFrame_ += period;
  // After a stall longer than a frame, pace from now instead of racing to catch up.
  if (nextFrame_ < now - period) nextFrame_ = now;
  if (nextFrame_ > now) {
    std::this_thread::sleep_for(std::chrono::duration<double>(nextFrame_ - now));
  }
}

}  // namespace engine
