/*
 * Answers every ad request with nothing: calls have no effect, sizes are zero, and Init returns an
 * empty task.
 */
#include "services/AbsentAds.h"

#include "engine/Object.h"

namespace daifugo::services {

engine::Task AbsentAds::Init() {
  return {};
}

void AbsentAds::CreateBanner() {}

void AbsentAds::CreateBannerKestrel() {}

void AbsentAds::SetVisibleKestrel(bool) {}

void AbsentAds::SetVisible(bool) {}

void AbsentAds::SetVisibleDelay() {}

void AbsentAds::ReloadIf() {}

void AbsentAds::AttachMovieButton(engine::Object& button, std::function<void(bool)>) {
  // Hides the button because no movie can be played; the result callback is dropped and never
  // called.
  button.SetActive(false);
}

void AbsentAds::DestroyBannerKestrel() {}

engine::Vec2 AbsentAds::GetBannerSize() const {
  return {};
}

float AbsentAds::GetStatusBarHeight() const {
  return 0.0f;
}

bool AbsentAds::IsIPhoneX() const {
  return false;
}

}  // namespace daifugo::services
