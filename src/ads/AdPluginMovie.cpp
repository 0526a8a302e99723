/*
 * Resets the flags before StartMovie, because an adapter may fail there at once.
 */
#include "ads/AdPluginMovie.h"

namespace kestrel::ad {

engine::Task AdPluginMovie::Show() {
  isError = false;
  isShowing = true;
  isComplete = false;
  StartMovie();
  engine::Task wait = WaitWhileShowing();
  co_await wait;
}

}  // namespace kestrel::ad
