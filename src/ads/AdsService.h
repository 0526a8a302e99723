#pragma once
// The ad layer as the lower subsystems see it: the service interface over the game-side
// facade, the rewarded-movie button and the banner measures.

#include "services/Ads.h"

namespace daifugo {

class AdsService : public services::Ads {
 public:
  engine::Task Init() override;
  void CreateBanner() override;
  void CreateBannerKestrel() override;
  void SetVisibleKestrel(bool visible) override;
  void DestroyBannerKestrel() override;
  void SetVisible(bool visible) override;
  void SetVisibleDelay() override;
  void ReloadIf() override;
  void AttachMovieButton(engine::Object& button, std::function<void(bool)> onResult) override;
  engine::Vec2 GetBannerSize() const override;
  float GetStatusBarHeight() const override;
  bool IsIPhoneX() const override;
};

}  // namespace daifugo
