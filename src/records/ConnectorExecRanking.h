#pragma once
// "exec_ranking": the points of one nationwide round under the room's rule.

#include <cstdint>
#include <functional>
#include <string>

#include "server/AppServerConnector.h"

namespace daifugo {

class ConnectorExecRanking : public AppServerConnector {
 public:
  engine::Task Connect(std::string ruleString, std::int32_t pointAdd,
                       std::function<void()> onFinish);
};

}  // namespace daifugo
