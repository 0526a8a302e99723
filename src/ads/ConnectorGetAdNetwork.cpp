/*
 * Asks the ad server how one ad type is configured and keeps the answer in the connector's public
 * fields. Callers await Connect before reading them.
 */
#include "ads/ConnectorGetAdNetwork.h"

#include "ads/AdConfig.h"
#include "engine/Device.h"
#include "engine/render/Screen.h"

namespace kestrel::ad {

engine::Task ConnectorGetAdNetwork::Connect(std::string adType) {
  // Emptied before the request, so an earlier ad type's answer can't be mistaken for this one's
  // while no reply has been read.
  adInfos.clear();
  reloadTime = 0;
  movieInfos.clear();
  interstitialInfos.clear();
  auto fill = [adType](daifugo::MessagePackData& map) {
    map.Set("os_detail", engine::Device::operatingSystem());
    map.Set("device_model", engine::Device::model());
    map.Set("ad_type", adType);
    map.Set("screen_width", engine::Screen::width());
    map.Set("screen_height", engine::Screen::height());
  };
  auto read = [this](const engine::net::wire::ProtocolValue& reply) {
    // Parsed into a local first: if Parse throws, the fields stay cleared instead of half filled.
    AdNetworkReply parsed = AdNetworkReply::Parse(reply);
    adInfos = std::move(parsed.adInfos);
    reloadTime = parsed.reloadTime;
    movieInfos = std::move(parsed.movieInfos);
    interstitialInfos = std::move(parsed.interstitialInfos);
  };
  engine::Task request =
      _Connect(AdConfig::AD_SERVER_URL() + "/index.php/get_adnetwork", fill, read);
  co_await request;
}

}  // namespace kestrel::ad
