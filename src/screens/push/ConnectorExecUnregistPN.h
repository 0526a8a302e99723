#pragma once
// "exec_unregist_pn": the game server forgets the account's push token; the answer's
// "pn_token" (empty) becomes the account's registered token.

#include "server/AppServerConnector.h"

namespace daifugo {

class ConnectorExecUnregistPN : public AppServerConnector {
 public:
  engine::Task Connect();
};

}  // namespace daifugo
