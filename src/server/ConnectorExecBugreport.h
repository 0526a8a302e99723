#pragma once
// "exec_bugreport": uploads the pending bug report; after every fully successful exchange the
// uploaded text is cleared, whatever the result status (entries added meanwhile stay). A
// failed or refused upload keeps the report for the next try and never stops its caller: no
// error scene, no exception.

#include "server/AppServerConnector.h"

namespace daifugo {

class ConnectorExecBugreport : public AppServerConnector {
 public:
  engine::Task Connect();
};

}  // namespace daifugo
