/*
 * Fires the one-shot ready callbacks and provides the wait that ends a show.
 */
#include "ads/AdPluginFullScreen.h"

namespace kestrel::ad {

void AdPluginFullScreen::OnFinishReady() {
  std::vector<std::function<void()>> callbacks;
  // The list is emptied before the calls, so a callback may add another for the next load without
  // disturbing this loop.
  callbacks.swap(onFinishReady);
  for (auto& callback : callbacks) {
    if (callback) callback();
  }
}

engine::Task AdPluginFullScreen::WaitWhileShowing() {
  while (isShowing) {
    engine::NextFrame next;
    co_await next;
  }
}

}  // namespace kestrel::ad
