#pragma once
// "exec_inherit": moves the account named by a transfer name and code to this device. The
// caller reads isResultOk and resultText: a refusal leaves everything as it was.

#include <string>

#include "server/AppServerConnector.h"

namespace daifugo {

class ConnectorExecInherit : public AppServerConnector {
 public:
  engine::Task Connect(std::string inheritName, std::string inheritCode);
};

}  // namespace daifugo
