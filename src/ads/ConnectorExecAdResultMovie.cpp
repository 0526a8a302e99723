/*
 * Uploads a batch of movie results to their own endpoint; the id byte is read as a MovieId before
 * Id2Code turns it into a code.
 */
#include "ads/ConnectorExecAdResultMovie.h"

#include "ads/AdConfig.h"

namespace kestrel::ad {

engine::Task ConnectorExecAdResultMovie::Connect(std::vector<AdResultRecord> results) {
  engine::Task upload =
      Upload("/index.php/exec_ad_result_movie", std::move(results),
             [](std::uint8_t id) { return AdConfig::Id2Code(static_cast<MovieId>(id)); });
  co_await upload;
}

}  // namespace kestrel::ad
