/*
 * Steps an Application on a virtual clock while a recorder stands in for the process-wide link
 * opener. The run methods check Running before each frame, so a quit or a stop request ends them
 * early. Finish is a separate call; the destructor does not make it.
 */
#include "engine/HeadlessRunner.h"

#include <cmath>
#include <exception>

#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/SceneManager.h"

namespace engine {

HeadlessRunner::HeadlessRunner(std::string_view firstScene)
    : app_(std::make_unique<Application>(std::make_unique<VirtualClock>())) {
  Device::SetUrlOpener([this](std::string_view url) {
    openedUrls_.emplace_back(url);
    return true;
  });
  if (!firstScene.empty() && SceneManager::IsRegistered(firstScene)) {
    SceneManager::LoadScene(firstScene);
  }
}

HeadlessRunner::~HeadlessRunner() {
  // The application goes first, while the recording opener is still installed, so a link opened
  // during its teardown does not reach the desktop.
  app_.reset();
  Device::SetUrlOpener(nullptr);
}

void HeadlessRunner::StopWhen(std::function<bool()> stopRequested) {
  stopRequested_ = std::move(stopRequested);
}

void HeadlessRunner::RunFrames(int count) {
  for (int i = 0; i < count && Running(); ++i) app_->RunFrame();
}

void HeadlessRunner::RunSeconds(double seconds) {
  // Rounds up, but the 1e-9 absorbs rounding noise: a product a hair above 3 gives 3 frames, while
  // 3.3 gives 4.
  const int frames = static_cast<int>(std::ceil(seconds * app_->targetFrameRate() - 1e-9));
  RunFrames(frames);
}

void HeadlessRunner::SimulatePause(double seconds) {
  app_->Pause(true);
  if (auto* clock = dynamic_cast<VirtualClock*>(&app_->clock())) clock->SkipRealTime(seconds);
  app_->Pause(false);
}

bool HeadlessRunner::RunUntil(const std::function<bool()>& predicate, int maxFrames) {
  for (int i = 0; i < maxFrames && Running(); ++i) {
    app_->RunFrame();
    if (predicate()) return true;
  }
  // Reached with maxFrames of 0 or an early stop too, so the predicate is asked at least once.
  return predicate();
}

void HeadlessRunner::Finish() {
  if (finished_) return;
  finished_ = true;
  app_->world().BroadcastQuit();
  try {
    Preferences::Save();
  } catch (const std::exception& e) {
    LogException(e, "saving preferences at the end of a headless run");
  }
}

}  // namespace engine
