#pragma once
// "/index.php/exec_ad_result_interstitial": uploads interstitial results.

#include <vector>

#include "ads/Connector.h"

namespace kestrel::ad {

class ConnectorExecAdResultInterstitial : public Connector {
 public:
  engine::Task Connect(std::vector<AdResultRecord> results);
};

}  // namespace kestrel::ad
