/*
 * Uploads a batch of ad results to exec_ad_result, giving Upload a function that turns a one-byte
 * id into its ad network's code.
 */
#include "ads/ConnectorExecAdResult.h"

#include "ads/AdConfig.h"

namespace kestrel::ad {

engine::Task ConnectorExecAdResult::Connect(std::vector<AdResultRecord> results) {
  engine::Task upload =
      Upload("/index.php/exec_ad_result", std::move(results),
             [](std::uint8_t id) { return AdConfig::Id2Code(static_cast<AdNetworkId>(id)); });
  co_await upload;
}

}  // namespace kestrel::ad
