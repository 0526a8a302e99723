#pragma once
// The in-house cross-promotion banner: the maker's other apps, one shown at a time in the
// view "AdView". Installed apps are demoted to half the smallest weight; each reload draws
// another entry by weight (never the one just shown while there are others).

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "ads/AdPlugin.h"
#include "ads/AdView.h"
#include "ads/KestrelAdInfo.h"
#include "engine/Ref.h"

namespace kestrel::ad {

class AdPluginKestrel : public AdPlugin {
 public:
  using AdInfo = KestrelAdInfo;

  std::vector<AdInfo> adInfos;
  std::optional<AdInfo> adInfoCurrent;

  void SetParameter(const AdParameterList& parameter) override;
  void CreateBanner(Position position) override;
  void DestroyBanner() override;
  void SetVisible(bool visible) override;
  void Reload() override;

  AdView* adView() const { return adView_.get(); }
  static bool IsInstalledApp(std::string_view packegeId);
  // The installed-app rule over entries, with the installed test given.
  static void DemoteInstalled(std::vector<AdInfo>& infos,
                              const std::function<bool(std::string_view)>& isInstalled);

 private:
  void SetAdInfoCurrent();

  engine::Ref<AdView> adView_;
};

}  // namespace kestrel::ad
