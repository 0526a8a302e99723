#pragma once
// The ad layer in force while the app has installed none (no banner, no notch): the interface's
// safe answers, and a log line for each duty that cannot be done. Test fakes derive from it and
// override what they need.

#include "services/Ads.h"

namespace daifugo::services {

class AbsentAds : public Ads {
 public:
  engine::Task Init() override;
  void CreateBanner() override;
  void CreateBannerKestrel() override;
  void SetVisibleKestrel(bool visible) override;
  void SetVisible(bool visible) override;
  void SetVisibleDelay() override;
  void ReloadIf() override;
  void AttachMovieButton(engine::Object& button, std::function<void(bool)> onResult) override;
  void DestroyBannerKestrel() override;
  engine::Vec2 GetBannerSize() const override;
  float GetStatusBarHeight() const override;
  bool IsIPhoneX() const override;
};

}  // namespace daifugo::services
