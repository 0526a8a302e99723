/*
 * Uploads a batch of interstitial results to their own endpoint; the id byte is read as an
 * InterstitialId, so Id2Code looks it up among interstitials.
 */
#include "ads/ConnectorExecAdResultInterstitial.h"

#include "ads/AdConfig.h"

namespace kestrel::ad {

engine::Task ConnectorExecAdResultInterstitial::Connect(std::vector<AdResultRecord> results) {
  engine::Task upload =
      Upload("/index.php/exec_ad_result_interstitial", std::move(results),
             [](std::uint8_t id) { return AdConfig::Id2Code(static_cast<InterstitialId>(id)); });
  co_await upload;
}

}  // namespace kestrel::ad
