/*
 * Passes the ad calls of the lower subsystems on to AdManagerRv and the banner measures to
 * AdPluginNative, keeping no state of its own. The manager is looked up anew on each call and may
 * be absent; the banner calls then do nothing, so callers need no check.
 */
#include "ads/AdsService.h"

#include "ads/AdManagerRv.h"
#include "ads/AdPluginNative.h"
#include "ads/ButtonAdMovie.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"

namespace daifugo {

engine::Task AdsService::Init() {
  AdManagerRv* ads = AdManagerRv::instance();
  // Without a manager the caller gets a default-constructed task with no work behind it.
  if (ads == nullptr) return {};
  return ads->Init();
}

void AdsService::CreateBanner() {
  if (AdManagerRv* ads = AdManagerRv::instance()) ads->CreateBanner();
}

void AdsService::CreateBannerKestrel() {
  if (AdManagerRv* ads = AdManagerRv::instance()) ads->CreateBannerKestrel();
}

void AdsService::SetVisibleKestrel(bool visible) {
  if (AdManagerRv* ads = AdManagerRv::instance()) ads->SetVisibleKestrel(visible);
}

void AdsService::DestroyBannerKestrel() {
  if (AdManagerRv* ads = AdManagerRv::instance()) ads->DestroyBannerKestrel();
}

void AdsService::SetVisible(bool visible) {
  if (AdManagerRv* ads = AdManagerRv::instance()) ads->SetVisible(visible);
}

void AdsService::SetVisibleDelay() {
  if (AdManagerRv* ads = AdManagerRv::instance()) ads->SetVisibleDelay();
}

void AdsService::ReloadIf() {
  if (AdManagerRv* ads = AdManagerRv::instance()) ads->ReloadIf();
}

// Meant to be called once per button: each call creates another holder and adds another click
// handler.
void AdsService::AttachMovieButton(engine::Object& button, std::function<void(bool)> onResult) {
  // The component sits beside the button: hiding the button must not stop its own checks.
  engine::Object* holder = engine::Object::Create("ButtonAdMovie", button.parent());
  auto* movie = holder->AddComponent<ButtonAdMovie>();
  movie->buttonRoot = &button;
  movie->onResult = std::move(onResult);
  // An object without a Button component still gets its visibility managed, but no tap handler.
  if (auto* click = button.GetComponent<engine::ui::Button>()) {
    // The handler keeps a Ref and tests it, so a tap after the component is gone does nothing.
    const engine::Ref<ButtonAdMovie> kept(movie);
    click->onClick.Add([kept] {
      if (kept) kept->OnClick();
    });
  }
}

engine::Vec2 AdsService::GetBannerSize() const {
  return kestrel::ad::AdPluginNative::GetBannerSize();
}
float AdsService::GetStatusBarHeight() const {
  return kestrel::ad::AdPluginNative::GetStatusBarHeight();
}
bool AdsService::IsIPhoneX() const {
  return kestrel::ad::AdPluginNative::IsIPhoneX();
}

}  // namespace daifugo
