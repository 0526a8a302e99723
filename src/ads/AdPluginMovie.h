#pragma once
// The base of rewarded-movie adapters; Show sets the flags, starts the SDK's movie and waits
// while it plays. isComplete tells whether the reward was earned.

#include <functional>

#include "ads/AdPluginFullScreen.h"

namespace kestrel::ad {

class AdPluginMovie : public AdPluginFullScreen {
 public:
  std::atomic<bool> isComplete{false};

  virtual void StartMovie() = 0;
  // Kept for the adapters' contract; no adapter gives the reward through it.
  virtual void SetCallback_GetReward(std::function<void()> /*callback*/) {}
  engine::Task Show();
};

}  // namespace kestrel::ad
