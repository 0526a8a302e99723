/*
 * Plays scripted banner and full-screen ads. A request looks up its outcome by key, waits out the
 * latency through After, updates the ad state and hands the result to Deliver, which calls back
 * directly or through a worker thread. Changes to what is visible end in a rebuild of the overlay,
 * which also carries the timers. The mutex guards the worker's queue and flags; banner and
 * full-screen state is used without it, so those calls must not overlap.
 */
#include "engine/sdk/AdSdk.h"

#include "engine/Application.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/sdk/AdSdkOverlay.h"

namespace engine::sdk {

AdSdk& AdSdk::Instance() {
  static AdSdk sdk;
  return sdk;
}

AdSdk::~AdSdk() {
  {
    std::lock_guard lock(mutex_);
    // Set under the lock so the worker cannot miss it between testing its condition and going to
    // sleep. Jobs already queued still run before the join returns.
    stop_ = true;
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

void AdSdk::Configure(AdSdkConfig config) {
  config_ = std::move(config);
}

// Creates the overlay on first need, and again once the reference yields null, as after Reset.
AdSdkOverlay& AdSdk::Overlay() {
  if (AdSdkOverlay* overlay = overlay_.get()) return *overlay;
  Object* object = Object::Create("AdSdkOverlay");
  object->KeepAcrossSceneLoads();
  AdSdkOverlay* overlay = object->AddComponent<AdSdkOverlay>();
  overlay_ = overlay;
  return *overlay;
}

void AdSdk::After(double seconds, std::function<void()> call) {
  // A zero latency still goes through the main thread's queue instead of calling back from inside
  // the request.
  if (seconds <= 0.0) {
    Application::PostToMainThread(std::move(call));
    return;
  }
  Overlay().Invoke("AdSdkDue", seconds, std::move(call));
}

int AdSdk::CreateBanner(std::string key, std::string label, Vec2 size, int position) {
  const int id = nextBanner_++;
  // A new banner is visible at once, with no ad loaded and no tap handler.
  banners_[id] = Banner{std::move(key), std::move(label), size, position, true, 0, nullptr};
  Overlay().Rebuild();
  return id;
}

void AdSdk::SetBannerVisible(int id, bool visible) {
  if (auto found = banners_.find(id); found != banners_.end()) {
    found->second.visible = visible;
    Overlay().Rebuild();
  }
}

void AdSdk::SetBannerTapHandler(int id, std::function<void()> onTap) {
  if (auto found = banners_.find(id); found != banners_.end())
    found->second.onTap = std::move(onTap);
}

void AdSdk::SetBannerLabel(int id, std::string label) {
  if (auto found = banners_.find(id); found != banners_.end()) {
    found->second.label = std::move(label);
    Overlay().Rebuild();
  }
}

void AdSdk::LoadBanner(int id, std::function<void(bool)> done) {
  auto found = banners_.find(id);
  if (found == banners_.end()) return;
  // Copied because the banner may be destroyed before the result is due. For the same reason the
  // callback looks the banner up again by id.
  const std::string key = found->second.key;
  const AdOutcome outcome = config_.Outcome(key);
  // Whether the load succeeds is fixed at the request, while Deliver reads the thread setting when
  // the result is due.
  After(outcome.latency, [this, id, key, ok = outcome.loadOk, done = std::move(done)] {
    auto banner = banners_.find(id);
    if (banner == banners_.end()) return;  // destroyed while loading: the SDK stays silent
    if (ok) {
      banner->second.loads++;
      Overlay().Rebuild();
    }
    Deliver(key, [done, ok] { done(ok); });
  });
}

void AdSdk::DestroyBanner(int id) {
  if (banners_.erase(id) > 0) Overlay().Rebuild();
}

void AdSdk::TapBanner(int id) {
  auto found = banners_.find(id);
  if (found == banners_.end() || !found->second.onTap) return;
  // Deliver receives a copy of the handler, so a handler may destroy its own banner while running.
  Deliver(found->second.key, found->second.onTap);
}

void AdSdk::LoadFullScreen(const std::string& key, std::function<void(bool)> done) {
  const AdOutcome outcome = config_.Outcome(key);
  After(outcome.latency, [this, key, ok = outcome.loadOk, done = std::move(done)] {
    if (ok) loaded_.insert(key);
    Deliver(key, [done, ok] { done(ok); });
  });
}

bool AdSdk::showingFullScreen() const {
  return showing_.has_value();
}

void AdSdk::ShowFullScreen(const std::string& key, std::string label,
                           std::function<void(FullScreenEnd)> done) {
  const AdOutcome outcome = config_.Outcome(key);
  // The order matters: while another ad is showing, the loaded ad is kept. Otherwise the erase
  // uses it up, even when the script then makes the show fail.
  if (showing_ || loaded_.erase(key) == 0 || outcome.show == AdOutcome::Show::Fail) {
    Deliver(key, [done] { done({false, true, false}); });
    return;
  }
  showing_ = Showing{key, std::move(label), outcome, Time::time(), false, std::move(done)};
  Overlay().Rebuild();
  // With a duration of 30 seconds, Complete ends at 30 with the reward, Skip at 15 and Closed at 3
  // without it. Manual sets no timer and stays until CloseFullScreen.
  switch (outcome.show) {
    case AdOutcome::Show::Complete:
      Overlay().Invoke("AdSdkEnd", outcome.duration, [this] {
        EndFullScreen({true, false, false});
      });
      break;
    case AdOutcome::Show::Skip:
      Overlay().Invoke("AdSdkEnd", outcome.duration / 2, [this] { EndFullScreen({}); });
      break;
    case AdOutcome::Show::Closed:
      Overlay().Invoke("AdSdkEnd", outcome.duration / 10, [this] { EndFullScreen({}); });
      break;
    default:
      break;
  }
}

void AdSdk::CloseFullScreen() {
  if (!showing_) return;
  // The reward depends on the time shown: with a duration of 30, closing after 12 seconds earns
  // nothing and closing after 30 earns it.
  const bool earned = Time::time() - showing_->startedAt >= showing_->outcome.duration;
  EndFullScreen({earned, false, false});
}

void AdSdk::TapFullScreen() {
  if (showing_) showing_->clicked = true;
}

void AdSdk::EndFullScreen(FullScreenEnd end) {
  if (!showing_) return;
  Showing ended = std::move(*showing_);
  // Cleared before the callback runs, so that `done` can show the next ad straight away.
  showing_.reset();
  if (AdSdkOverlay* overlay = overlay_.get()) {
    // Closing by hand leaves the timer pending; without this it would end whichever ad is showing
    // when it fires.
    overlay->CancelInvoke("AdSdkEnd");
    overlay->Rebuild();
  }
  end.clicked = ended.clicked;
  Deliver(ended.key, [done = std::move(ended.done), end] { done(end); });
}

void AdSdk::Deliver(const std::string& key, std::function<void()> call) {
  if (!config_.Outcome(key).workerThread) {
    // Runs before Deliver returns, so callers finish their own state changes first.
    call();
    return;
  }
  std::lock_guard lock(mutex_);
  // The thread starts with the first job that needs it. It waits for the lock held here, so it
  // finds that job in the queue.
  if (!worker_.joinable()) {
    stop_ = false;
    worker_ = std::thread([this] { RunWorker(); });
  }
  jobs_.push_back(std::move(call));
  wake_.notify_one();
}

void AdSdk::RunWorker() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
    if (jobs_.empty()) return;  // stopping with nothing left to run
    std::function<void()> job = std::move(jobs_.front());
    jobs_.pop_front();
    // Marks a job that has left the queue but not finished, which WaitIdle must still wait for.
    running_ = true;
    // Unlocked while the job runs, so that the job itself can call Deliver.
    lock.unlock();
    job();
    lock.lock();
    running_ = false;
    if (jobs_.empty()) idle_.notify_all();
  }
}

// Returns at once when nothing is queued or running. A job on the worker must not call it, as it
// would wait for itself to finish.
void AdSdk::WaitIdle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return jobs_.empty() && !running_; });
}

void AdSdk::Reset() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  // Joined without holding the lock, since the worker needs it to run its remaining jobs and
  // leave.
  if (worker_.joinable()) worker_.join();
  std::lock_guard lock(mutex_);
  jobs_.clear();
  // Lets a later Deliver start a new worker. nextBanner_ is not reset, so old ids stay unused.
  stop_ = false;
  config_ = {};
  banners_.clear();
  loaded_.clear();
  showing_.reset();
  if (AdSdkOverlay* overlay = overlay_.get()) Object::Destroy(&overlay->object());
  overlay_.Reset();
}

}  // namespace engine::sdk
