/*
 * Runs one show as a task that ends once the adapter clears isShowing.
 */
#include "ads/AdPluginInterstitial.h"

namespace kestrel::ad {

engine::Task AdPluginInterstitial::Show() {
  isClick = false;
  isShowing = true;
  isError = false;
  // The flags must be set first: an adapter with nothing loaded clears isShowing and sets isError
  // inside this call.
  StartInterstitial();
  engine::Task wait = WaitWhileShowing();
  co_await wait;
}

}  // namespace kestrel::ad
