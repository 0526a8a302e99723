#pragma once
// The banner adapter of the "admob" and "admob_mediation" networks: one SDK banner view,
// made at a position with the standard size (mediation) or the full screen width, loading an
// ad at each reload. The SDK calls from its own threads; reports go through the manager's
// queue.

#include <string>
#include <vector>

#include "ads/AdPlugin.h"
#include "engine/Vec2.h"

namespace kestrel::ad {

class AdPluginAdMob : public AdPlugin {
 public:
  // The SDK's shared ad request: the test devices in debug builds.
  struct Request {
    std::vector<std::string> testDevices;
  };
  static const Request& request();

  bool isMediation = false;
  std::string adUnitId;

  void SetParameter(const AdParameterList& parameter) override;
  void CreateBanner(Position position) override;
  void DestroyBanner() override;
  void SetVisible(bool visible) override;
  void Reload() override;

  int bannerView() const { return bannerView_; }
  // The banner's size in screen pixels: 320 × 50 points, or the screen's width × 50 points.
  static engine::Vec2 BannerSize(bool mediation);

 private:
  int bannerView_ = 0;
};

}  // namespace kestrel::ad
