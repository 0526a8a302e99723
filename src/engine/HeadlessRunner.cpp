#include "engine/HeadlessRunner.h"

#include <cmath>

#include "engine/Device.h"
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
  app_.reset();
  Device::SetUrlOpener(nullptr);
}

void HeadlessRunner::RunFrames(int count) {
  app_->RunFrames(count);
}

void HeadlessRunner::RunSeconds(double seconds) {
  const int frames = static_cast<int>(std::ceil(seconds * app_->targetFrameRate() - 1e-9));
  RunFrames(frames);
}

void HeadlessRunner::SimulatePause(double seconds) {
  app_->Pause(true);
  if (auto* clock = dynamic_cast<VirtualClock*>(&app_->clock())) clock->SkipRealTime(seconds);
  app_->Pause(false);
}

bool HeadlessRunner::RunUntil(const std::function<bool()>& predicate, int maxFrames) {
  for (int i = 0; i < maxFrames && !app_->quitRequested(); ++i) {
    app_->RunFrame();
    if (predicate()) return true;
  }
  return predicate();
}

}  // namespace engine
