#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/AsyncOperation.h"
#include "engine/FrameClock.h"
#include "engine/FramePhase.h"
#include "engine/InvokeScheduler.h"
#include "engine/TaskScheduler.h"
#include "engine/World.h"

namespace engine {

// Identifies a registered frame hook; 0 is never issued.
using FrameHookId = std::uint64_t;

// The running engine: the scene objects, the clock and the frame loop. One exists at a time
// (per process); the static helpers (Object::Create, Time, SceneManager) act on it.
//
// One frame, in this order:
//   1. Messages      calls posted from other threads, engine messages to named objects, then
//                    the registered pumps (networking client, HTTP, push, input)
//   2. Start         Start of components enabled since the last frame
//   3. Update        Update of every enabled component on an active object
//   4. Tasks         frame tasks whose wait is over
//   5. DelayedCalls  due Invoke / InvokeRepeating calls
//   6. LateUpdate    LateUpdate, then the late steps (the tween step: after everything else)
//   7. Destroys      OnDisable / OnDestroy of destroyed components, then their memory is freed
//   8. SceneSwitch   a pending scene load: every object not kept is destroyed, the builder runs
//   9. Render        the render hooks
// An exception escaping any hook, task step, event handler or delayed call is logged as an
// exception and the frame goes on.
class Application {
 public:
  explicit Application(std::unique_ptr<FrameClock> clock = std::make_unique<VirtualClock>());
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // The running application, or nullptr.
  static Application* Current();
  // The running application; throws std::logic_error when there is none.
  static Application& Get();

  void RunFrame();
  void RunFrames(int count);
  // Runs frames until Quit is called; then OnApplicationQuit. Returns the exit code.
  int Run();
  void Quit(int exitCode = 0);
  bool quitRequested() const { return quitRequested_; }
  // The code Quit was given (0 until then).
  int exitCode() const { return exitCode_; }
  // Sends OnApplicationPause to every active component (true on pause, false on resume).
  void Pause(bool paused);
  bool paused() const { return paused_; }

  int targetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int fps);
  double framePeriod() const { return 1.0 / targetFrameRate_; }

  // A hook for one phase: Messages (pumps), LateUpdate (late steps, after every component's
  // LateUpdate) or Render. Other phases are refused.
  FrameHookId AddFrameHook(FramePhase phase, std::string name, std::function<void()> hook);
  void RemoveFrameHook(FrameHookId id);
  FrameHookId AddPump(std::string name, std::function<void()> pump) {
    return AddFrameHook(FramePhase::Messages, std::move(name), std::move(pump));
  }

  // Thread-safe: runs the call on the main thread at the start of the next frame.
  static void PostToMainThread(std::function<void()> call);
  // Thread-safe: at the start of the next frame, OnMessage(method, argument) on the
  // components of the active object with that name (a plug-in's answer).
  static void SendEngineMessage(std::string objectName, std::string method, std::string argument);

  // --- clock ---
  std::uint64_t frameCount() const { return frameCount_; }
  double time() const { return time_; }
  double deltaTime() const { return deltaTime_; }
  double timeSinceSceneLoad() const { return time_ - sceneLoadTime_; }
  double realtimeSinceStartup() const { return clock_->RealNow(); }
  bool virtualClock() const { return clock_->isVirtual(); }
  FramePhase phase() const { return phase_; }
  bool inFrame() const { return phase_ != FramePhase::Idle; }

  FrameClock& clock() { return *clock_; }
  World& world() { return world_; }
  TaskScheduler& tasks() { return tasks_; }
  InvokeScheduler& invokes() { return invokes_; }

 private:
  friend class SceneManager;
  struct FrameHook {
    FrameHookId id;
    FramePhase phase;
    std::string name;
    std::function<void()> call;
  };
  struct SceneRequest {
    std::string name;
    std::optional<AsyncOperation> operation;
    std::uint64_t notBeforeFrame = 0;
  };

  void RunHooks(FramePhase phase);
  void DeliverPosted();
  void BeginFrameClock();
  void SwitchSceneIfPending();
  void LoadSceneNow(const std::string& name);

  std::unique_ptr<FrameClock> clock_;
  TaskScheduler tasks_;
  InvokeScheduler invokes_;
  World world_;
  std::vector<FrameHook> hooks_;
  FrameHookId lastHookId_ = 0;
  int targetFrameRate_ = 30;
  std::uint64_t frameCount_ = 0;
  double time_ = 0;
  double deltaTime_ = 0;
  double lastFrameStart_ = -1;
  double sceneLoadTime_ = 0;
  FramePhase phase_ = FramePhase::Idle;
  bool quitRequested_ = false;
  int exitCode_ = 0;
  bool paused_ = false;
  std::string activeScene_;
  std::vector<SceneRequest> sceneRequests_;
};

}  // namespace engine
