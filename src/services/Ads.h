#pragma once
// What lower subsystems call of the ad layer: the top banner, the rewarded-video button and the
// screen measurements of the banner layout. Every method has one comment line and no body:
// services::AbsentAds is the implementation in force until the app installs the real one (no
// banner, no notch).

#include <functional>

#include "engine/Task.h"
#include "engine/Vec2.h"

namespace engine {
class Object;
}

namespace daifugo::services {

class Ads {
 public:
  virtual ~Ads() = default;

  // Starts the ad layer at boot: both configurations fetched and the top banner created.
  virtual engine::Task Init() = 0;
  // Creates the top banner (the options screen switched ads on).
  virtual void CreateBanner() = 0;
  // Creates the in-house banner at the bottom of the result screen.
  virtual void CreateBannerKestrel() = 0;
  // Shows or hides the in-house banner.
  virtual void SetVisibleKestrel(bool visible) = 0;
  // Shows or hides the top banner (shown only while ads are switched on).
  virtual void SetVisible(bool visible) = 0;
  // Hides the top banner and shows it again after 10 s.
  virtual void SetVisibleDelay() = 0;
  // Reloads the top banner when ads are on and the ad server set no reload interval.
  virtual void ReloadIf() = 0;
  // Makes the object a rewarded-video button; onResult(true) after a completed movie. With no
  // ad layer the button is hidden.
  virtual void AttachMovieButton(engine::Object& button, std::function<void(bool)> onResult) = 0;
  // Removes the cross-promotion banner (the error scene does so before it loads).
  virtual void DestroyBannerKestrel() = 0;
  // The top banner's size in screen pixels.
  virtual engine::Vec2 GetBannerSize() const = 0;
  // The status bar height in screen pixels.
  virtual float GetStatusBarHeight() const = 0;
  // A notched screen of another platform; always false here.
  virtual bool IsIPhoneX() const = 0;
};

}  // namespace daifugo::services
