#pragma once
// "exec_regist_pn": hands the game server the device's push token. The answer's "pn_token"
// becomes the account's registered token.

#include <string>

#include "server/AppServerConnector.h"

namespace daifugo {

class ConnectorExecRegistPN : public AppServerConnector {
 public:
  engine::Task Connect(std::string token);
};

}  // namespace daifugo
