#pragma once
// "/index.php/exec_ad_result_movie": uploads movie results.

#include <vector>

#include "ads/Connector.h"

namespace kestrel::ad {

class ConnectorExecAdResultMovie : public Connector {
 public:
  engine::Task Connect(std::vector<AdResultRecord> results);
};

}  // namespace kestrel::ad
