#pragma once
// "/index.php/exec_ad_result_movie": uploads movie results.

#include <vector>

#include "ads/Connector.h"

namespace kestrel::ad {

class ConnectorExecAdResultMovie : public Connector {
 public:
  using Connector::Connect;  // the HTTP exchange stays reachable beside the request
  engine::Task Connect(std::vector<AdResultRecord> results);
};

}  // namespace kestrel::ad
