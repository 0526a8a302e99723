/*
 * Forwards each call to the current application, looked up afresh every time, so nothing is cached
 * here and calls are allowed before an application exists.
 */
#include "engine/Time.h"

#include "engine/Application.h"

namespace engine {

double Time::time() {
  auto* app = Application::Current();
  return app ? app->time() : 0.0;
}
double Time::deltaTime() {
  auto* app = Application::Current();
  return app ? app->deltaTime() : 0.0;
}
double Time::timeSinceSceneLoad() {
  auto* app = Application::Current();
  return app ? app->timeSinceSceneLoad() : 0.0;
}
double Time::realtimeSinceStartup() {
  auto* app = Application::Current();
  return app ? app->realtimeSinceStartup() : 0.0;
}
std::uint64_t Time::frameCount() {
  auto* app = Application::Current();
  return app ? app->frameCount() : 0;
}
int Time::targetFrameRate() {
  auto* app = Application::Current();
  // With no application the answer is 30 rather than zero.
  return app ? app->targetFrameRate() : 30;
}
void Time::SetTargetFrameRate(int fps) {
  // Without an application the request is dropped, not stored for later.
  if (auto* app = Application::Current()) app->SetTargetFrameRate(fps);
}

}  // namespace engine
