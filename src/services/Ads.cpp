/*
 * Hides the rewarded-video button and drops its callback without calling it.
 */
#include "services/Ads.h"

#include "engine/Object.h"

namespace daifugo::services {

void Ads::AttachMovieButton(engine::Object& button, std::function<void(bool)>) {
  button.SetActive(false);
}

}  // namespace daifugo::services
