#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Application.h"

namespace engine {

// Runs the app without a window on the virtual clock: every frame is 1/30 s of game time and
// none is slept, so a minute of play takes milliseconds. Links are recorded, never opened.
// Used by the app's --headless mode and by tests.
class HeadlessRunner {
 public:
  // Loads firstScene when it is given and registered.
  explicit HeadlessRunner(std::string_view firstScene = {});
  ~HeadlessRunner();
  HeadlessRunner(const HeadlessRunner&) = delete;
  HeadlessRunner& operator=(const HeadlessRunner&) = delete;

  Application& app() { return *app_; }
  // Every run below stops before the next frame once the predicate holds (a stop signal);
  // none by default.
  void StopWhen(std::function<bool()> stopRequested);
  bool stopRequested() const { return stopRequested_ && stopRequested_(); }
  // Frames until `count` have run, the app quits or a stop is requested.
  void RunFrames(int count);
  // Frames until at least this much game time has passed.
  void RunSeconds(double seconds);
  // Frames until the predicate holds (tested after each frame) or maxFrames have run;
  // returns whether it holds.
  bool RunUntil(const std::function<bool()>& predicate, int maxFrames);
  // The app goes to the background for this much real time and comes back: pause hooks,
  // real time moves on, game time does not.
  void SimulatePause(double seconds);
  // The links the app asked to open.
  const std::vector<std::string>& openedUrls() const { return openedUrls_; }
  // Ends the run as a windowed app ends at quit: OnApplicationQuit to every component, then
  // the preference store is saved. Only the first call acts; a failing save is logged.
  void Finish();

 private:
  bool Running() const { return !app_->quitRequested() && !stopRequested(); }

  std::unique_ptr<Application> app_;
  std::vector<std::string> openedUrls_;
  std::function<bool()> stopRequested_;
  bool finished_ = false;
};

}  // namespace engine
