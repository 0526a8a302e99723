#pragma once
// What interstitial and movie adapters share: the one-shot ready event, fired when a load
// ends whether it succeeded or not, and the flags an SDK's own thread may write while the
// main thread reads them.

#include <atomic>
#include <functional>
#include <vector>

#include "ads/AdParameter.h"
#include "engine/Component.h"
#include "engine/Task.h"

namespace kestrel::ad {

class AdPluginFullScreen : public engine::Component {
 public:
  std::vector<std::function<void()>> onFinishReady;
  std::atomic<bool> isShowing{false};
  std::atomic<bool> isError{false};

  virtual void SetParameter(const AdParameterList& parameter) = 0;
  virtual void Ready() = 0;
  virtual bool IsReady() = 0;

  // Runs and forgets the ready callbacks, so each added callback runs once.
  void OnFinishReady();

 protected:
  // Waits frame by frame while the ad shows.
  engine::Task WaitWhileShowing();
};

}  // namespace kestrel::ad
