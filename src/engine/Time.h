#pragma once

#include <cstdint>

namespace engine {

// The frame clock of the running application, read by scripts. Game time is taken once at the
// start of each frame and stays the same for the whole frame. All zero with no application.
class Time {
 public:
  // Seconds of game time at the start of this frame.
  static double time();
  // Seconds between the starts of the previous and this frame.
  static double deltaTime();
  // Game time since the active scene was loaded.
  static double timeSinceSceneLoad();
  // Seconds since start-up by the application's clock (virtual in headless runs).
  static double realtimeSinceStartup();
  // Frames begun so far; the first frame is 1.
  static std::uint64_t frameCount();
  static int targetFrameRate();
  static void SetTargetFrameRate(int fps);
};

}  // namespace engine
