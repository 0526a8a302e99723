/*
 * Drives the engine frame by frame: RunFrame reads the clock, then takes posted calls, hooks,
 * components, tasks and delayed calls through fixed phases. Other threads hand in calls through a
 * locked box that DeliverPosted empties early in the frame. Destroys and scene loads wait for
 * their own late phases, so a load does not pull objects away from a running Update. Run repeats
 * this until Quit sets its flag.
 */
#include "engine/Application.h"

#include <algorithm>
#include <mutex>
#include <stdexcept>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Preferences.h"
#include "engine/SceneRegistry.h"

namespace engine {
namespace {

Application* g_current = nullptr;

// Calls handed over from other threads, for whichever application runs frames.
struct PostBox {
  std::mutex mutex;
  std::vector<std::function<void()>> calls;
};
// The box belongs to the process, not to an Application, so calls posted before one exists wait
// for its first frame.
PostBox& Posted() {
  static PostBox box;
  return box;
}

constexpr double kMaxDeltaTime = 1.0 / 3.0;  // a long stall does not become one huge step

}  // namespace

Application::Application(std::unique_ptr<FrameClock> clock)
    : clock_(std::move(clock)), world_(tasks_, invokes_) {
  if (g_current) throw std::logic_error("only one Application may run at a time");
  if (!clock_) clock_ = std::make_unique<VirtualClock>();
  g_current = this;
  Logger::SetMainThread();
}

Application::~Application() {
  // Objects go first, while the schedulers and Current() still work for whatever their teardown
  // calls; g_current is cleared last.
  world_.DestroyAll();
  tasks_.StopAll();
  invokes_.Clear();
  g_current = nullptr;
}

Application* Application::Current() {
  return g_current;
}

Application& Application::Get() {
  if (!g_current) throw std::logic_error("no Application is running");
  return *g_current;
}

void Application::SetTargetFrameRate(int fps) {
  // The bounds keep framePeriod between 1 ms and 1 s and rule out a division by zero.
  if (fps < 1 || fps > 1000) throw std::invalid_argument("frame rate out of range");
  targetFrameRate_ = fps;
}

FrameHookId Application::AddFrameHook(FramePhase phase, std::string name,
                                      std::function<void()> hook) {
  if (phase != FramePhase::Messages && phase != FramePhase::LateUpdate &&
      phase != FramePhase::Render) {
    throw std::invalid_argument("frame hooks run in the Messages, LateUpdate or Render phase");
  }
  const FrameHookId id = ++lastHookId_;
  hooks_.push_back({id, phase, std::move(name), std::move(hook)});
  return id;
}

void Application::RemoveFrameHook(FrameHookId id) {
  // Hooks may remove themselves while running: mark now, drop between phases.
  for (FrameHook& h : hooks_) {
    // Erasing here would shift the entries under the index loop in RunHooks, which skips an
    // emptied call and erases it after its pass.
    if (h.id == id) h.call = nullptr;
  }
}

void Application::RunHooks(FramePhase phase) {
  // The count is fixed up front, so a hook added during this pass first runs in a later one.
  const std::size_t count = hooks_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (hooks_[i].phase != phase || !hooks_[i].call) continue;
    // Runs a copy: the hook may clear its own entry, or add hooks and make the vector reallocate,
    // while it is executing.
    std::function<void()> call = hooks_[i].call;
    try {
      call();
    } catch (...) {
      LogException(std::current_exception(), "frame hook " + hooks_[i].name);
    }
  }
  std::erase_if(hooks_, [](const FrameHook& h) { return !h.call; });
}

void Application::PostToMainThread(std::function<void()> call) {
  PostBox& box = Posted();
  std::lock_guard lock(box.mutex);
  box.calls.push_back(std::move(call));
}

void Application::SendEngineMessage(std::string objectName, std::string method,
                                    std::string argument) {
  PostToMainThread(
      [name = std::move(objectName), method = std::move(method), argument = std::move(argument)] {
        // Looked up on delivery, not when posted, since the object may appear or vanish in
        // between.
        Object* target = Object::Find(name);
        if (!target) {
          LogWarning("engine message " + method + " for missing object " + name);
          return;
        }
        target->SendMessage(method, argument);
      });
}

void Application::DeliverPosted() {
  Logger::FlushQueued();
  std::vector<std::function<void()>> calls;
  {
    PostBox& box = Posted();
    std::lock_guard lock(box.mutex);
    // Swapping lets the calls run without the lock, so one that posts again does not deadlock; its
    // new call waits for the next frame.
    calls.swap(box.calls);
  }
  for (auto& call : calls) {
    try {
      call();
    } catch (...) {
      LogException(std::current_exception(), "main-thread call");
    }
  }
}

void Application::BeginFrameClock() {
  ++frameCount_;
  const double now = clock_->Now();
  if (lastFrameStart_ < 0) {
    deltaTime_ = framePeriod();
  } else {
    // After a 2 s stall the step is 1/3 s, and on a real clock time_ then falls behind by the
    // rest.
    deltaTime_ = std::min(now - lastFrameStart_, kMaxDeltaTime);
  }
  lastFrameStart_ = now;
  if (clock_->isVirtual()) {
    time_ = now;
  } else {
    // The first frame starts at time 0, although deltaTime_ is already a full period (1/30 s by
    // default).
    time_ += frameCount_ == 1 ? 0.0 : deltaTime_;
  }
  tasks_.SetFrame(frameCount_, time_);
}

void Application::RunFrame() {
  if (inFrame()) throw std::logic_error("RunFrame called from inside a frame");
  BeginFrameClock();
  phase_ = FramePhase::Messages;
  DeliverPosted();
  RunHooks(FramePhase::Messages);
  phase_ = FramePhase::Start;
  world_.RunStart();
  phase_ = FramePhase::Update;
  world_.RunUpdate();
  phase_ = FramePhase::Tasks;
  tasks_.RunPhase();
  phase_ = FramePhase::DelayedCalls;
  invokes_.RunPhase(world_, time_);
  phase_ = FramePhase::LateUpdate;
  world_.RunLateUpdate();
  RunHooks(FramePhase::LateUpdate);
  phase_ = FramePhase::Destroys;
  world_.FlushDestroyed();
  phase_ = FramePhase::SceneSwitch;
  SwitchSceneIfPending();
  phase_ = FramePhase::Render;
  RunHooks(FramePhase::Render);
  phase_ = FramePhase::Idle;
  clock_->EndFrame(framePeriod());
}

void Application::RunFrames(int count) {
  for (int i = 0; i < count && !quitRequested_; ++i) RunFrame();
}

int Application::Run() {
  while (!quitRequested_) RunFrame();
  // Comes before the save so that preferences changed by quit handlers are written too.
  world_.BroadcastQuit();
  try {
    Preferences::Save();  // what the scripts changed but did not save yet
  } catch (const std::exception& e) {
    LogException(e, "saving preferences at quit");
  }
  return exitCode_;
}

void Application::Quit(int exitCode) {
  quitRequested_ = true;
  exitCode_ = exitCode;
}

void Application::Pause(bool paused) {
  if (paused_ == paused) return;
  paused_ = paused;
  world_.BroadcastPause(paused);
}

void Application::SwitchSceneIfPending() {
  if (sceneRequests_.empty()) return;
  // The latest request wins; the operations of overtaken ones complete with it.
  std::vector<SceneRequest> due;
  std::vector<SceneRequest> later;
  for (SceneRequest& r : sceneRequests_) {
    (r.notBeforeFrame <= frameCount_ ? due : later).push_back(std::move(r));
  }
  // Stored before the load, because the scene builder may itself request another scene.
  sceneRequests_ = std::move(later);
  if (due.empty()) return;
  // At frame 10, requests for frames 9 and 10 are due and one for 11 stays; only the last due one
  // is loaded.
  LoadSceneNow(due.back().name);
  for (SceneRequest& r : due) {
    if (r.operation) r.operation->Complete();
  }
}

void Application::LoadSceneNow(const std::string& name) {
  SceneRegistry::Builder builder = SceneRegistry::Instance().Find(name);
  // An unknown name returns before anything is destroyed, so the current scene stays; its
  // operation still completes in the caller.
  if (!builder) {
    LogError("no scene named " + name);
    return;
  }
  world_.DestroyAllExceptKept();
  activeScene_ = name;
  sceneLoadTime_ = time_;
  world_.BeginBatch();
  try {
    builder();
  } catch (...) {
    // Swallowing the exception makes sure EndBatch follows BeginBatch; objects built before the
    // failure remain.
    LogException(std::current_exception(), "scene builder " + name);
  }
  world_.EndBatch();
}

}  // namespace engine
